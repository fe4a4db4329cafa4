// Menu.cpp - the menu bar made from a registered definition, and its items' check and grey state by id.
#include "PlatformWidgets.h"
#include "Resources.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

bool IsSeparator(const TMenuItemDef& item)
{
    return (item.Flags & MF_SEPARATOR) || (item.Text.empty() && item.Id == 0 && item.Items.empty());
}

void AddItems(TFrameworkWindow& window, QMenu* menu, const std::vector<TMenuItemDef>& items)
{
    for (const TMenuItemDef& item : items) {
        if (IsSeparator(item)) {
            menu->addSeparator();
            continue;
        }
        if ((item.Flags & MF_POPUP) || !item.Items.empty()) {
            AddItems(window, menu->addMenu(Layer::ToQString(item.Text)), item.Items);
            continue;
        }
        QAction* action = menu->addAction(Layer::ToQString(item.Text));
        const bool checked = item.Flags & MF_CHECKED;
        // Only a checked item is checkable, so unchecked items show no empty box.
        action->setCheckable(checked);
        action->setChecked(checked);
        action->setEnabled(!(item.Flags & MF_GRAYED));
        window.Menu.Items[item.Id] = {action, checked};
        TMainFrame* frame = window.Frame;
        const int id = item.Id;
        QObject::connect(action, &QAction::triggered, frame, [frame, id] {
            if (frame->Owner)
                frame->Owner->OnMenuCommand(id);
        });
    }
}

TMenuObject::TItem* FindItem(HMENU menu, UINT id)
{
    TMenuObject* live = Layer::LiveMenu(menu);
    if (!live)
        return nullptr;
    auto found = live->Items.find(int(id));
    if (found == live->Items.end() || !found->second.Action)
        return nullptr;
    return &found->second;
}

} // namespace

void TFrameworkWindow::BuildMenu()
{
    Menu.Items.clear();
    const TMenuDef* definition = FindMenu(Owner.Attr.Menu);
    if (!Frame || !definition)
        return;
    auto* bar = new QMenuBar(Frame);
    Frame->setMenuBar(bar);   // deletes an earlier bar
    Menu.Bar = bar;
    Menu.RightBar = nullptr;
    for (const TMenuItemDef& popup : definition->Popups) {
        // A popup whose text starts with a backspace stands apart at the right end of the bar.
        const bool right = !popup.Text.empty() && popup.Text[0] == '\b';
        if (right && !Menu.RightBar) {
            Menu.RightBar = new QMenuBar(bar);
            bar->setCornerWidget(Menu.RightBar, Qt::TopRightCorner);
        }
        QMenuBar* holder = right ? Menu.RightBar.data() : bar;
        auto* menu = new QMenu(Layer::ToQString(right ? popup.Text.substr(1) : popup.Text), holder);
        holder->addMenu(menu);
        AddItems(*this, menu, popup.Items);
    }
}

void TFrameworkWindow::OnMenuCommand(int id)
{
    auto found = Menu.Items.find(id);
    if (found == Menu.Items.end() || !found->second.Action || !found->second.Action->isEnabled())
        return;
    // Qt flips a checkable item's mark when it is clicked; here only the program sets marks.
    QAction* action = found->second.Action;
    if (action->isCheckable())
        action->setChecked(found->second.Checked);
    Owner.DispatchCommand(id);
}

HMENU GetMenu(HWND wnd)
{
    TFrameworkWindow* frame = Layer::LiveFrame(wnd);
    return frame && frame->Menu.Bar ? &frame->Menu : nullptr;
}

int CheckMenuItem(HMENU menu, UINT id, UINT flags)
{
    TMenuObject::TItem* item = FindItem(menu, id);
    if (!item)
        return -1;
    const bool was = item->Checked;
    item->Checked = flags & MF_CHECKED;
    item->Action->setCheckable(item->Checked);
    item->Action->setChecked(item->Checked);
    return int(was ? MF_CHECKED : MF_UNCHECKED);
}

int EnableMenuItem(HMENU menu, UINT id, UINT flags)
{
    TMenuObject::TItem* item = FindItem(menu, id);
    if (!item)
        return -1;
    const bool wasGrey = !item->Action->isEnabled();
    // A disabled item sends nothing either; Qt shows both grey.
    item->Action->setEnabled(!(flags & (MF_GRAYED | MF_DISABLED)));
    return int(wasGrey ? MF_GRAYED : MF_ENABLED);
}
