// The floor of a program's start: a Qt Widgets program that shows one empty window
// with a title and waits, as the trainer and the editor do before any of their own work.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Vokabo 3.0"));
  window.resize(384, 364);  // the trainer's main window
  window.show();
  return app.exec();
}
