// The process's Qt application object. It counts how deep Qt's event delivery is, so that a
// window destroyed while Qt still delivers to it (its own focus, activation, mouse or key event,
// or any event of a loop Qt runs over several windows) is deleted only once Qt is done.
#pragma once

#include <QApplication>

namespace platform::core {

class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// How many of Qt's event deliveries are under way on the UI thread (0: none, the caller is
// outside Qt's dispatch).
int QtDispatchDepth();

} // namespace platform::core
