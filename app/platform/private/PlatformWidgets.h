// PlatformWidgets.h - the Qt widgets of a framework window, which turn Qt events into messages.
// Private to the layer: only its own .cpp files, its testing hooks and its tests include it.
#pragma once

#include "PlatformInternal.h"
#include "Surface.h"

#include <QImage>
#include <QMainWindow>
#include <QWidget>

/// The top-level window: frame, title and menu bar around the client area.
class TMainFrame : public QMainWindow {
public:
    explicit TMainFrame(TFrameworkWindow* owner) : Owner(owner) {}
    TFrameworkWindow* Owner;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
};

/// The client area. It keeps a surface of its own size: window device contexts draw into it, and
/// painting only shows it, so what the program drew stays until it draws again.
class TClientArea : public QWidget {
public:
    explicit TClientArea(TFrameworkWindow* owner);
    TFrameworkWindow* Owner;
    TSurface Surface;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SendMouse(QMouseEvent* event, UINT leftMessage, UINT rightMessage);
};

namespace Layer {
/// The virtual-key code of a Qt key, or 0 when the program has none for it.
WPARAM VirtualKey(int qtKey);
/// The Qt key of a virtual-key code, or 0.
int QtKey(WPARAM virtualKey);
/// The property of a dialog's edit field that holds its control id.
constexpr const char* ControlIdProperty = "mossbankControlId";
} // namespace Layer
