// The floor of a program's start: a Qt Widgets program that shows one empty window
// with a title and waits, as the trainer and the editor do before any of their own
// work. With --label the window holds one line of text, so that the start includes
// what drawing the first text costs (finding and loading a font).
#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstring>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Vokabo 3.0"));
  window.resize(384, 364);  // the trainer's main window
  if (argc > 1 && std::strcmp(argv[1], "--label") == 0) (new QLabel(QStringLiteral("Vokabo 3.0"), &window))->move(8, 8);
  window.show();
  return app.exec();
}
