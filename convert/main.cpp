/*
 * Runs convert::RunCommand on the arguments after the program's name and returns its code.
 */
#include <iostream>

#include "convert/Command.h"

int main(int argc, char** argv) {
  std::vector<String> arguments(argv + 1, argv + argc);
  const int code = convert::RunCommand(arguments, std::cout, std::cerr);
  std::cout.flush();
  return code;
}
