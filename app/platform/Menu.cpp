// Menu.cpp - the menu bar made from a registered definition, and its items' check and grey state by id.
#include "PlatformWidgets.h"
#include "Resources.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <vector>

namespace {

/// Left and Right move from popup to popup in the bar's order, on to the popup that stands apart
/// at the right end and round from the last to the first, as along one bar. Qt alone would keep
/// to the bar a popup belongs to, so the one at the right end could not be reached by keys.
class TMenuKeys : public QObject {
public:
    explicit TMenuKeys(QMenuBar* bar) : QObject(bar) {}
    std::vector<QMenu*> Popups;   ///< the bar's popups, left to right; children of this object's bar

    /// Watches a popup and its submenus.
    void Watch(QMenu* menu)
    {
        menu->installEventFilter(this);
        for (QAction* action : menu->actions())
            if (action->menu())
                Watch(action->menu());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* menu = qobject_cast<QMenu*>(watched);
        if (!menu || event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Left && key != Qt::Key_Right)
            return false;
        QMenu* root = menu;
        while (auto* parent = qobject_cast<QMenu*>(root->parentWidget()))
            root = parent;
        const auto found = std::find(Popups.begin(), Popups.end(), root);
        if (found == Popups.end())
            return false;
        // Right opens an item's submenu and Left closes a submenu, as Qt does.
        if (key == Qt::Key_Right && menu->activeAction() && menu->activeAction()->menu())
            return false;
        if (key == Qt::Key_Left && menu != root)
            return false;
        const int count = int(Popups.size()), from = int(found - Popups.begin());
        const int to = from + (key == Qt::Key_Right ? 1 : -1);
        QMenu* next = Popups[size_t((to + count) % count)];
        // Between neighbours on one bar Qt moves by itself.
        if (to >= 0 && to < count && next->parentWidget() == root->parentWidget())
            return false;
        // Once this key press is done: the popups of another bar cannot open from inside it.
        QMetaObject::invokeMethod(this, [root, next] { Open(root, next); }, Qt::QueuedConnection);
        return true;
    }

private:
    static void Open(QMenu* open, QMenu* next)
    {
        auto* bar = qobject_cast<QMenuBar*>(next->parentWidget());
        if (!bar)
            return;
        if (open->parentWidget() != bar)
            open->close();
        bar->setActiveAction(next->menuAction());
        // Down highlights the first item, as arriving by keys does, without opening its submenu.
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QCoreApplication::sendEvent(next, &down);
    }
};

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
        // After a tab the text names the item's key, which the menu shows in its column of
        // keys; the key works while the window has the focus, the menu closed.
        const size_t tab = item.Text.find('\t');
        if (tab != std::string::npos)
            action->setShortcut(QKeySequence(Layer::ToQString(item.Text.substr(tab + 1)), QKeySequence::PortableText));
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
    auto* keys = new TMenuKeys(bar);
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
        keys->Popups.push_back(menu);
        keys->Watch(menu);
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

bool SetMenuItemText(HMENU menu, UINT id, const char* text)
{
    TMenuObject::TItem* item = FindItem(menu, id);
    if (!item)
        return false;
    item->Action->setText(Layer::ToQString(text));
    return true;
}

bool ShowMenuItem(HMENU menu, UINT id, bool shown)
{
    TMenuObject::TItem* item = FindItem(menu, id);
    if (!item)
        return false;
    item->Action->setVisible(shown);
    return true;
}
