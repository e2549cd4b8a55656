// A ribbon of another program read from outside, as a screen reader and a
// user would meet it: its tabs (the tab list's accessible object: names,
// places, the selected one), the controls of its groups, of its popups and
// of the program's menus by their accessible names and places, the
// keytips on screen (windows whose text is the tip) and the program's open
// popups. The ribbon answers WM_GETOBJECT with the tab list for
// kTabListObject; its window and every popup answer OBJID_CLIENT with the
// bar's object, whose children are the controls (a ribbon's also the tab
// list and one grouping per group shown, each holding its controls).
//
// The caller initialises COM on its thread (the objects come through
// OLE's marshalling); the program under test must have done so too.
#pragma once

#include <windows.h>

#include <oleacc.h>

#include <qmtest/accessible.h>
#include <qmtest/mouse.h>
#include <qmtest/qmatedriver.h>

#include <string>
#include <vector>

namespace qmtest {

class RemoteRibbon {
public:
    // The tab list's object id (the ribbon's tab control's id).
    static constexpr LONG kTabListObject = 9604;

    RemoteRibbon() = default;
    explicit RemoteRibbon(HWND hwnd) : m_hwnd(hwnd) {}
    HWND Window() const { return m_hwnd; }
    explicit operator bool() const { return m_hwnd && ::IsWindow(m_hwnd); }

    // The ribbon among a frame's descendants: a command bar ("QXPToolBar")
    // whose object holds a tab list; null when there is none.
    static HWND Find(HWND frame)
    {
        for (HWND h : DescendantsOfClass(frame, "QXPToolBar", true)) {
            IAccessible* p = Object(h, kTabListObject);
            const bool bTabList = p && AccRole(p, CHILDID_SELF) == ROLE_SYSTEM_PAGETABLIST;
            if (p)
                p->Release();
            if (bTabList)
                return h;
        }
        return nullptr;
    }

    // The accessible object a window gives for an object id (one reference
    // for the caller), or null.
    static IAccessible* Object(HWND hwnd, LONG idObject)
    {
        IAccessible* p = nullptr;
        if (FAILED(::AccessibleObjectFromWindow(hwnd, (DWORD)idObject, IID_IAccessible, (void**)&p)))
            return nullptr;
        return p;
    }

    struct Tab {
        std::string name;
        RECT rc;
        bool selected;
    };
    // The visible tabs in order (empty when the ribbon does not answer).
    std::vector<Tab> Tabs() const
    {
        std::vector<Tab> tabs;
        IAccessible* p = Object(m_hwnd, kTabListObject);
        if (!p)
            return tabs;
        const long n = AccChildCount(p);
        for (long i = 1; i <= n; i++) {
            const long state = AccState(p, i);
            if (state < 0 || (state & STATE_SYSTEM_INVISIBLE))
                continue;
            tabs.push_back(Tab{AccName(p, i), AccLocation(p, i), (state & STATE_SYSTEM_SELECTED) != 0});
        }
        p->Release();
        return tabs;
    }
    // The selected tab's index among the visible ones; -1: none.
    int SelectedTab() const
    {
        std::vector<Tab> tabs = Tabs();
        for (size_t i = 0; i < tabs.size(); i++)
            if (tabs[i].selected)
                return (int)i;
        return -1;
    }
    // A tab's screen rectangle by name; empty when it is not shown.
    RECT TabRect(const std::string& name) const
    {
        for (const Tab& t : Tabs())
            if (t.name == name)
                return t.rc;
        return RECT{0, 0, 0, 0};
    }

    // The screen rectangle of a visible control named name on a bar window
    // (the ribbon's, a popup's): among the bar's controls and inside its
    // groupings. Empty when there is none.
    static RECT ControlRect(HWND bar, const std::string& name)
    {
        RECT rc = {0, 0, 0, 0};
        IAccessible* p = Object(bar, OBJID_CLIENT);
        if (p) {
            FindIn(p, name, rc, 0);
            p->Release();
        }
        return rc;
    }
    RECT ControlRect(const std::string& name) const { return ControlRect(m_hwnd, name); }

    // The names of the visible controls of a bar window (groupings and the
    // tab list looked into), in order.
    static std::vector<std::string> ControlNames(HWND bar)
    {
        std::vector<std::string> names;
        IAccessible* p = Object(bar, OBJID_CLIENT);
        if (p) {
            CollectNames(p, names, 0);
            p->Release();
        }
        return names;
    }

    // The program's visible popups ("QXPPopupBar" top-level windows).
    static std::vector<HWND> Popups(DWORD pid)
    {
        std::vector<HWND> popups;
        for (HWND h : TopLevelWindowsOf(pid))
            if (WindowClassOf(h) == "QXPPopupBar")
                popups.push_back(h);
        return popups;
    }
    // The visible popup holding a control of that name; null when none.
    static HWND PopupWith(DWORD pid, const std::string& name)
    {
        for (HWND h : Popups(pid)) {
            RECT rc = ControlRect(h, name);
            if (rc.right > rc.left)
                return h;
        }
        return nullptr;
    }

    // The texts of the keytips on screen, in window order.
    static std::vector<std::string> KeyTips(DWORD pid)
    {
        std::vector<std::string> tips;
        for (HWND h : TopLevelWindowsOf(pid))
            if (WindowClassOf(h) == "QXPKeyboardTip")
                tips.push_back(WindowTextOf(h));
        return tips;
    }

private:
    static bool Visible(IAccessible* p, long nChild)
    {
        const long state = AccState(p, nChild);
        return state >= 0 && !(state & STATE_SYSTEM_INVISIBLE);
    }
    static bool FindIn(IAccessible* p, const std::string& name, RECT& rc, int depth)
    {
        const long n = AccChildCount(p);
        for (long i = 1; i <= n; i++) {
            if (!Visible(p, i))
                continue;
            const long role = AccRole(p, i);
            const bool bContainer = role == ROLE_SYSTEM_GROUPING || role == ROLE_SYSTEM_PAGETABLIST;
            std::string child = AccName(p, i);
            // A name with a shortcut after a tab is matched by its first part;
            // a group (named by its caption) or the tab list is no control.
            std::string::size_type tab = child.find('\t');
            if (!bContainer && (tab == std::string::npos ? child : child.substr(0, tab)) == name) {
                rc = AccLocation(p, i);
                return true;
            }
            if (depth < 2 && role == ROLE_SYSTEM_GROUPING) {
                IAccessible* pChild = AccChildObject(p, i);
                if (pChild) {
                    bool found = FindIn(pChild, name, rc, depth + 1);
                    pChild->Release();
                    if (found)
                        return true;
                }
            }
        }
        return false;
    }
    static void CollectNames(IAccessible* p, std::vector<std::string>& names, int depth)
    {
        const long n = AccChildCount(p);
        for (long i = 1; i <= n; i++) {
            if (!Visible(p, i))
                continue;
            const long role = AccRole(p, i);
            if (depth < 2 && (role == ROLE_SYSTEM_GROUPING || role == ROLE_SYSTEM_PAGETABLIST)) {
                if (IAccessible* pChild = AccChildObject(p, i)) {
                    CollectNames(pChild, names, depth + 1);
                    pChild->Release();
                }
                continue;
            }
            names.push_back(AccName(p, i));
        }
    }

    HWND m_hwnd = nullptr;
};

// What the tables of gestures on a ribbon use: a name among the names read,
// the names in one line for a message, the centre of a place, a turn of
// the wheel.
namespace ribbongestures {

inline bool Has(const std::vector<std::string>& v, const std::string& s)
{
    for (const std::string& x : v)
        if (x == s)
            return true;
    return false;
}
inline std::string Join(const std::vector<std::string>& v)
{
    std::string all;
    for (const std::string& s : v)
        all += "[" + s + "]";
    return all;
}
inline POINT Centre(const RECT& rc) { return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}; }
inline bool Empty(const RECT& rc) { return rc.right <= rc.left || rc.bottom <= rc.top; }

// A turn of the wheel at a screen point (qmtest/mouse.h).
using qmtest::WheelAt;

} // namespace ribbongestures

} // namespace qmtest
