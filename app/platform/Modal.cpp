// Modal.cpp - message boxes and dialogs made from registered definitions, run in nested loops.
#include "PlatformWidgets.h"
#include "Resources.h"

#include <QDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace {

constexpr unsigned WS_SYSMENU = 0x00080000;

/// Escape and the title bar's close button end the dialog with IDCANCEL.
class TDialogWindow : public QDialog {
public:
    using QDialog::QDialog;
    void reject() override { done(IDCANCEL); }
};

/// Runs the dialog's loop. In test mode the next queued answer (or the default, at once) ends it;
/// the loop runs either way, so timers keep firing while the dialog is open.
int RunModal(QDialog& dialog, std::deque<Layer::TAnswer>& answers, int defaultResult)
{
    if (Layer::Testing().Enabled) {
        Layer::TAnswer answer{defaultResult, 0};
        if (!answers.empty()) {
            answer = answers.front();
            answers.pop_front();
        }
        QTimer::singleShot(answer.Delay, &dialog, [&dialog, answer] { dialog.done(answer.Result); });
    }
    return dialog.exec();
}

struct TDialogUnits {
    int Width = 0;
    int Height = 0;
    int X(int units) const { return units * Width / 4; }
    int Y(int units) const { return units * Height / 8; }
};

QWidget* MakeButton(const TDialogControlDef& control, TDialogWindow& dialog)
{
    auto* button = new QPushButton(Layer::ToQString(control.Text), &dialog);
    button->setAutoDefault(false);
    button->setDefault(control.Kind == TControlKind::DefPushButton);
    const int id = control.Id;
    QObject::connect(button, &QPushButton::clicked, &dialog, [&dialog, id] { dialog.done(id); });
    return button;
}

QWidget* MakeText(const TDialogControlDef& control, TDialogWindow& dialog)
{
    auto* label = new QLabel(Layer::WithoutMnemonics(control.Text), &dialog);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    const Qt::Alignment across = control.Kind == TControlKind::LeftText ? Qt::AlignLeft : Qt::AlignHCenter;
    label->setAlignment(across | Qt::AlignTop);
    return label;
}

/// An icon control shows the named icon at its natural size, whatever size it was given.
QWidget* MakeIconControl(const TDialogControlDef& control, TDialogWindow& dialog)
{
    auto* label = new QLabel(&dialog);
    if (const TGdiObject* icon = Layer::LiveObject(LoadIcon(nullptr, control.Text.c_str())))
        label->setPixmap(icon->Icon.pixmap(32, 32));
    return label;
}

QWidget* MakeRule(TDialogWindow& dialog)
{
    auto* rule = new QFrame(&dialog);
    QPalette palette = rule->palette();
    palette.setColor(QPalette::Window, Qt::black);
    rule->setPalette(palette);
    rule->setAutoFillBackground(true);
    return rule;
}

QWidget* MakeControl(const TDialogControlDef& control, TDialogWindow& dialog)
{
    switch (control.Kind) {
    case TControlKind::PushButton:
    case TControlKind::DefPushButton: return MakeButton(control, dialog);
    case TControlKind::LeftText:
    case TControlKind::CenterText: return MakeText(control, dialog);
    case TControlKind::Icon: return MakeIconControl(control, dialog);
    case TControlKind::BlackRect: return MakeRule(dialog);
    case TControlKind::Edit: return new QLineEdit(&dialog);
    case TControlKind::ListBox: return new QListWidget(&dialog);
    }
    return nullptr;
}

/// The width dialog units are based on: the mean width of the 52 letters, as the templates were
/// laid out for. A font's own average width is often narrower and would make their texts wrap.
int DialogBaseWidth(const TEXTMETRIC& metrics)
{
    if (Layer::Testing().FixedHeight > 0)
        return metrics.tmAveCharWidth;
    const QFontMetrics font(QGuiApplication::font());
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return std::max(metrics.tmAveCharWidth, (font.horizontalAdvance(letters) / 26 + 1) / 2);
}

/// Builds the dialog; sizes are in dialog units, a quarter of the base character width across
/// and an eighth of the character height down.
void BuildDialog(const TDialogDef& definition, TDialogWindow& dialog, PlatformTesting::TShownDialog& shown)
{
    const TEXTMETRIC metrics = Layer::ScreenMetrics();
    const TDialogUnits units{DialogBaseWidth(metrics), metrics.tmHeight};
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (definition.Style & WS_SYSMENU)
        flags |= Qt::WindowCloseButtonHint;
    dialog.setWindowFlags(flags);
    dialog.setWindowTitle(Layer::ToQString(definition.Caption));
    dialog.setFixedSize(units.X(definition.Width), units.Y(definition.Height));
    shown.Caption = definition.Caption;
    shown.Width = dialog.width();
    shown.Height = dialog.height();
    for (const TDialogControlDef& control : definition.Controls) {
        QWidget* widget = MakeControl(control, dialog);
        if (!widget)
            continue;
        const RECT rect{units.X(control.X), units.Y(control.Y), units.X(control.X + control.Width),
                        units.Y(control.Y + control.Height)};
        widget->setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
        shown.Controls.push_back({control.Id, control.Text, rect});
    }
}

void Record(PlatformTesting::TShownDialog shown)
{
    if (Layer::Testing().Enabled)
        Layer::Testing().Dialogs.push_back(std::move(shown));
}

} // namespace

int MessageBox(HWND owner, const char* text, const char* caption, UINT style)
{
    TWindowObject* window = Layer::LiveWindow(owner);
    QMessageBox box(window ? window->Widget.data() : nullptr);
    box.setWindowTitle(Layer::ToQString(caption ? caption : "Error"));
    box.setText(Layer::ToQString(text));
    box.setTextFormat(Qt::PlainText);
    box.setIcon((style & 0xF0) == MB_ICONWARNING ? QMessageBox::Warning : QMessageBox::NoIcon);
    box.setStandardButtons(QMessageBox::Ok);
    if (Layer::Testing().Enabled)
        Layer::Testing().Messages.push_back({text ? text : "", caption ? caption : "", style});
    const int result = RunModal(box, Layer::Testing().MessageBoxAnswers, IDOK);
    if (Layer::Testing().Enabled)
        return result;
    // The one button there is gives IDOK; closing the box otherwise counts as Cancel.
    return result == QMessageBox::Ok ? IDOK : IDCANCEL;
}

TDialog::TDialog(TWindow* parent, const char* resourceName)
    : Parent(parent), ResourceName(resourceName ? resourceName : "")
{
}

TDialog::~TDialog() = default;

int TDialog::Execute()
{
    PlatformTesting::TShownDialog shown;
    shown.ResourceName = ResourceName;
    const TDialogDef* definition = FindDialog(ResourceName);
    if (!definition) {
        shown.Result = -1;
        Record(std::move(shown));
        return -1;
    }
    TDialogWindow dialog(Layer::ParentWidget(Parent));
    BuildDialog(*definition, dialog, shown);
    shown.Result = RunModal(dialog, Layer::Testing().DialogAnswers, IDOK);
    const int result = shown.Result;
    Record(std::move(shown));
    return result;
}

namespace Layer {

QWidget* ParentWidget(TWindow* parent)
{
    if (!parent)
        return nullptr;
    TFrameworkWindow* frame = LiveFrame(parent->HWindow);
    return frame ? frame->Frame.data() : nullptr;
}

} // namespace Layer
