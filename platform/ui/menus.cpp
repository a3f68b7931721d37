// Menus built from the menu tables: loading, pop-ups, check marks, tracking a pop-up
// at a screen point, and the menu bar of a top-level window.
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/ui/loop_internal.h"
#include "platform/ui/menus.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/resource_types.h"
#include "platform/ui/window_internal.h"

namespace plat {

// The item owns its submenu. Its action points into a menu bar built by BuildMenuBar and stays
// null for items filled into pop-ups, since those actions die with the pop-up.
struct MenuItemNode {
    std::string text;
    uint16_t id = 0;
    bool separator = false;
    bool checked = false;
    std::unique_ptr<MenuTag> popup;
    QAction* action = nullptr;  // the menu bar's action for this item, if any
};

// The parent is null only for a tree's root, as returned by LoadMenu. DestroyMenu relies on this
// to choose between deleting and detaching.
struct MenuTag {
    std::vector<MenuItemNode> items;
    MenuTag* parent = nullptr;
};

using namespace detail;

namespace {

// Holds every node of each loaded tree. A handle is accepted only while it is in this set, so a
// destroyed submenu or an unknown pointer makes the calls fail without being dereferenced.
std::unordered_set<MenuTag*>& LiveMenus() {
    static std::unordered_set<MenuTag*> menus;
    return menus;
}

MenuTag* Live(Hmenu menu) {
    return menu != nullptr && LiveMenus().count(menu) != 0 ? menu : nullptr;
}

void Register(MenuTag* menu) {
    LiveMenus().insert(menu);
    for (MenuItemNode& item : menu->items) {
        if (item.popup) Register(item.popup.get());
    }
}

// Removes the whole subtree, so that handles to the submenus of a destroyed menu are refused as
// well.
void Unregister(MenuTag* menu) {
    LiveMenus().erase(menu);
    for (MenuItemNode& item : menu->items) {
        if (item.popup) Unregister(item.popup.get());
    }
}

// Reads entries from index up to the MENU_END that closes this level.
void Build(MenuTag* menu, const MenuResource& resource, int& index) {
    // The index is shared through the recursion. With the entries POPUP "File", ITEM 1, END, ITEM
    // 2, END, "File" takes item 1, and the root takes "File" and item 2. Running out of entries
    // ends every level.
    while (index < resource.count) {
        const MenuEntry& entry = resource.entries[index++];
        if (entry.kind == MENU_END) return;
        MenuItemNode item;
        item.text = entry.text != nullptr ? entry.text : "";
        item.id = entry.id;
        item.separator = entry.kind == MENU_SEPARATOR;
        if (entry.kind == MENU_POPUP) {
            item.popup = std::make_unique<MenuTag>();
            item.popup->parent = menu;
            Build(item.popup.get(), resource, index);
        }
        menu->items.push_back(std::move(item));
    }
}

// Searches depth first and returns the first item with the id; the ids of pop-up items themselves
// are never matched.
MenuItemNode* FindByCommand(MenuTag* menu, uint32_t id) {
    for (MenuItemNode& item : menu->items) {
        if (item.popup) {
            if (MenuItemNode* found = FindByCommand(item.popup.get(), id)) return found;
        } else if (!item.separator && item.id == id) {
            return &item;
        }
    }
    return nullptr;
}

// An item is checkable only while checked, so an unchecked item shows no empty check box.
void ShowCheck(QAction* action, bool checked) {
    action->setCheckable(checked);
    action->setChecked(checked);
}

// Fills a Qt menu with the items; a chosen item runs onChoose with its id.
template <typename OnChoose>
void Fill(QMenu* target, MenuTag* menu, const OnChoose& onChoose, bool keepActions) {
    for (MenuItemNode& item : menu->items) {
        if (item.separator) {
            target->addSeparator();
        } else if (item.popup) {
            Fill(target->addMenu(QString::fromLatin1(item.text.c_str())), item.popup.get(), onChoose, keepActions);
        } else {
            QAction* action = target->addAction(QString::fromLatin1(item.text.c_str()));
            ShowCheck(action, item.checked);
            uint16_t id = item.id;
            action->setData(static_cast<int>(id));
            QObject::connect(action, &QAction::triggered, [onChoose, id] { onChoose(id); });
            if (keepActions) item.action = action;
        }
    }
}

}  // namespace

// Each call builds a fresh tree of its own from the table, which stays alive until DestroyMenu is
// called on its root.
Hmenu LoadMenu(Hinstance instance, ResourceId id) {
    if (instance == nullptr) return nullptr;
    for (int i = 0; i < instance->menuCount; ++i) {
        const MenuResource& resource = instance->menus[i];
        if (!SameResourceId(resource.id, id)) continue;
        auto* menu = new MenuTag;
        int index = 0;
        Build(menu, resource, index);
        Register(menu);
        return menu;
    }
    return nullptr;
}

int DestroyMenu(Hmenu menu) {
    MenuTag* m = Live(menu);
    if (m == nullptr) return 0;
    Unregister(m);
    // A root is deleted, and its unique_ptrs free the submenus. A submenu is freed through its
    // parent's pointer, which leaves the parent's item in place with no pop-up, so the item count
    // does not change.
    if (m->parent == nullptr) {
        delete m;
        return 1;
    }
    for (MenuItemNode& item : m->parent->items) {
        if (item.popup.get() == m) item.popup.reset();
    }
    return 1;
}

Hmenu GetSubMenu(Hmenu menu, int position) {
    MenuTag* m = Live(menu);
    if (m == nullptr || position < 0 || position >= static_cast<int>(m->items.size())) return nullptr;
    return m->items[static_cast<size_t>(position)].popup.get();
}

int GetMenuItemCount(Hmenu menu) {
    MenuTag* m = Live(menu);
    return m != nullptr ? static_cast<int>(m->items.size()) : -1;
}

int CheckMenuItem(Hmenu menu, uint32_t item, uint32_t flags) {
    MenuTag* m = Live(menu);
    if (m == nullptr) return -1;
    MenuItemNode* node = nullptr;
    // By position, only this menu's own items are considered; by command, every level below it is
    // searched.
    if (flags & MF_BYPOSITION) {
        if (item < m->items.size()) node = &m->items[item];
    } else {
        node = FindByCommand(m, item);
    }
    if (node == nullptr || node->separator) return -1;
    int previous = node->checked ? static_cast<int>(MF_CHECKED) : static_cast<int>(MF_UNCHECKED);
    node->checked = (flags & MF_CHECKED) != 0;
    if (node->action != nullptr) ShowCheck(node->action, node->checked);
    return previous;
}

int TrackPopupMenuEx(Hmenu menu, uint32_t flags, int x, int y, Hwnd owner, const void*) {
    MenuTag* m = Live(menu);
    if (m == nullptr || EndingBySignal()) return 0;
    // Stays 0 when the menu is dismissed, so a chosen item whose id is 0 reads as no choice.
    int chosen = 0;
    QMenu popup(OwnerWidget(owner));
    Fill(
        &popup, m, [&chosen](uint16_t id) { chosen = id; }, false);
    {
        // Holds the layer's queued input until the pop-up's own loop has returned.
        ModalScope modal;
        popup.exec(QPoint(x, y));
    }
    if (chosen == 0) return 0;
    if (flags & TPM_RETURNCMD) return chosen;
    // The command arrives after the menu has closed.
    PostMessage(owner, WM_COMMAND, MAKEWPARAM(static_cast<uint16_t>(chosen), NOTIFY_MENU), 0);
    return 1;
}

// Top-level pop-ups become menus, and plain top-level items become actions on the bar; top-level
// separators are left out. The handle is captured rather than the window record, and the native
// bar is turned off so that the bar stays inside the frame.
QMenuBar* detail::BuildMenuBar(Window* window, Hmenu menu) {
    MenuTag* m = Live(menu);
    if (m == nullptr || window->frame == nullptr) return nullptr;
    auto* bar = new QMenuBar(window->frame);
    bar->setNativeMenuBar(false);
    Hwnd handle = window->handle;
    auto post = [handle](uint16_t id) { PostMessage(handle, WM_COMMAND, MAKEWPARAM(id, NOTIFY_MENU), 0); };
    for (MenuItemNode& item : m->items) {
        if (item.popup) {
            Fill(bar->addMenu(QString::fromLatin1(item.text.c_str())), item.popup.get(), post, true);
        } else if (!item.separator) {
            QAction* action = bar->addAction(QString::fromLatin1(item.text.c_str()));
            uint16_t id = item.id;
            QObject::connect(action, &QAction::triggered, [post, id] { post(id); });
            item.action = action;
        }
    }
    return bar;
}

}  // namespace plat
