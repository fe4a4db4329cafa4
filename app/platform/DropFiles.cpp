// DropFiles.cpp - files dropped on a window from the desktop, handed to it as WM_DROPFILES.
#include "PlatformWidgets.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>

/// The items of one drop: a local path for each file, empty for anything else.
struct TDropObject {
    std::vector<std::string> Paths;
};

namespace {

bool HasUrls(const QMimeData* data)
{
    return data && data->hasUrls() && !data->urls().isEmpty();
}

} // namespace

void TMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    if (Owner && HasUrls(event->mimeData()))
        event->acceptProposedAction();
}

void TMainFrame::dragMoveEvent(QDragMoveEvent* event)
{
    if (Owner && HasUrls(event->mimeData()))
        event->acceptProposedAction();
}

void TMainFrame::dropEvent(QDropEvent* event)
{
    if (!Owner || !HasUrls(event->mimeData()))
        return;
    auto drop = std::make_shared<TDropObject>();
    for (const QUrl& url : event->mimeData()->urls())
        drop->Paths.push_back(url.isLocalFile() ? QFile::encodeName(url.toLocalFile()).toStdString() : std::string());
    event->acceptProposedAction();
    // The program that started the drag waits until the drop is over; a message box the window
    // may show must not hold it, so the message comes from the event loop afterwards.
    QMetaObject::invokeMethod(this, [this, drop] {
        if (Owner)
            Owner->Send(WM_DROPFILES, WPARAM(drop.get()), 0);
    }, Qt::QueuedConnection);
}

void DragAcceptFiles(HWND wnd, bool accept)
{
    if (TFrameworkWindow* frame = Layer::LiveFrame(wnd); frame && frame->Frame)
        frame->Frame->setAcceptDrops(accept);
}

UINT DragQueryFile(HDROP drop, UINT index, std::string& path)
{
    if (!drop)
        return 0;
    if (index == 0xFFFFFFFF)
        return UINT(drop->Paths.size());
    if (index >= drop->Paths.size())
        return 0;
    path = drop->Paths[index];
    return UINT(path.size());
}
