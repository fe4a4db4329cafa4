// Application.cpp - TApplication: the Qt application, the main window's life and the event loop.
#include "PlatformWidgets.h"

#include <QApplication>
#include <QSessionManager>

namespace {

TApplication* CurrentApplication = nullptr;
bool LoopRunning = false;
TModuleObject Module;

} // namespace

namespace Layer {

void WindowClosed(TWindow& window)
{
    TApplication* app = CurrentApplication;
    if (app && app->MainWindow == &window && LoopRunning)
        QCoreApplication::exit(app->Status);
}

void WindowDestroyed(TWindow& window)
{
    WindowClosed(window);
    if (CurrentApplication && CurrentApplication->MainWindow == &window)
        CurrentApplication->MainWindow = nullptr;
}

} // namespace Layer

namespace {
// QApplication keeps a reference to argc, so the one it is given must outlive it.
std::unique_ptr<QApplication> OwnedQt;
} // namespace

TApplication::TApplication(const char* name, int& argc, char** argv) : Name(name ? name : "")
{
    if (!QApplication::instance())
        OwnedQt = std::make_unique<QApplication>(argc, argv);
    // The loop ends with the main window, not with the last window: the help viewer may outlast it.
    QApplication::setQuitOnLastWindowClosed(false);
    Instance = &Module;
    CurrentApplication = this;
}

TApplication::~TApplication()
{
    delete MainWindow;
    MainWindow = nullptr;
    if (CurrentApplication == this)
        CurrentApplication = nullptr;
    if (OwnedQt) {
        Layer::CloseHelpViewer();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Layer::ForgetIcons();
        OwnedQt.reset();
    }
}

void TApplication::InitMainWindow() {}

int TApplication::Run()
{
    InitMainWindow();
    if (!MainWindow || !MainWindow->Create() || !MainWindow->HWindow)
        return Status;
    // The session manager asks before logging out; the window may refuse as it would a close.
    const auto connection = QObject::connect(qApp, &QGuiApplication::commitDataRequest, qApp,
                                             [this](QSessionManager& manager) {
        if (MainWindow && MainWindow->HWindow && !MainWindow->CanClose())
            manager.cancel();
    });
    if (TFrameworkWindow* frame = Layer::LiveFrame(MainWindow->HWindow))
        Layer::ShowWindow(*frame);
    LoopRunning = true;
    if (MainWindow && MainWindow->HWindow)
        QApplication::exec();
    LoopRunning = false;
    QObject::disconnect(connection);
    delete MainWindow;
    MainWindow = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return Status;
}

int TApplication::ExecDialog(TDialog* dialog)
{
    if (!dialog)
        return -1;
    const int result = dialog->Execute();
    delete dialog;
    return result;
}

TApplication* TApplication::Current() { return CurrentApplication; }
