#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

#include "editor/Start.h"
#include "platform/vcl/Application.h"

// "vokabo-editor" alone, or "vokabo-editor FILE" to create a dictionary from a word list.
int main(int argc, char** argv) {
#if defined(M_MMAP_THRESHOLD) && defined(M_TRIM_THRESHOLD)
  // Texts of megabytes come and go in the word fields (the selection copied for the
  // desktop at Ctrl+A, an undo step of all the words): up to 32 MB freed stays with the
  // program for the next one, rather than handed back and faulted in again page by page.
  mallopt(M_MMAP_THRESHOLD, 16 << 20);
  mallopt(M_TRIM_THRESHOLD, 32 << 20);
#endif
  vcl::TApplication application;
  editor::Start(application);
  if (argc > 1) editor::OpenWordList(application, argv[1]);
  return application.Run();
}
