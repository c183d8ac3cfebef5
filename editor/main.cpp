#include "editor/Start.h"
#include "platform/vcl/Application.h"

// "vokabo-editor" alone, or "vokabo-editor FILE" to create a dictionary from a word list.
int main(int argc, char** argv) {
  vcl::TApplication application;
  editor::Start(application);
  if (argc > 1) editor::OpenWordList(application, argv[1]);
  return application.Run();
}
