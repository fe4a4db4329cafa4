// Clipboard.cpp - the desktop's clipboard as text, and the message that tells a window it changed.
#include "PlatformWidgets.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

QClipboard* SystemClipboard()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

} // namespace

std::string GetClipboardText()
{
    QClipboard* clipboard = SystemClipboard();
    return clipboard ? clipboard->text().toStdString() : std::string();
}

bool SetClipboardText(const std::string& text)
{
    QClipboard* clipboard = SystemClipboard();
    if (!clipboard)
        return false;
    clipboard->setText(QString::fromStdString(text));
    return true;
}

bool AddClipboardFormatListener(HWND wnd)
{
    TFrameworkWindow* frame = Layer::LiveFrame(wnd);
    QClipboard* clipboard = SystemClipboard();
    if (!frame || !frame->Client || !clipboard)
        return false;
    // Only the desktop's clipboard counts, not X11's selection of highlighted text. The client
    // widget is the connection's context, so a destroyed window hears nothing more.
    TClientArea* client = frame->Client;
    QObject::connect(clipboard, &QClipboard::changed, client, [client](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard && client->Owner)
            client->Owner->Send(WM_CLIPBOARDUPDATE);
    });
    return true;
}
