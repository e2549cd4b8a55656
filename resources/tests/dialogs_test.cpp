// Dialog templates, created as real windows: each one loads, carries the
// controls it must have with their classes, texts and kinds, keeps every
// control inside its client area without two controls on top of each other,
// and has one default button when it is a dialog of its own.
#include "restest.h"
#include <qxresource.h>

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <qmtest/pump.h>
#include <qmtest/screen.h>

namespace {

// Decides which window-style checks TemplatesCarryTheirControls applies to a template and whether
// DialogsHaveOneDefaultButton looks at it; only POPUP and RESIZABLE are counted as dialogs of
// their own.
enum Form {
    POPUP,     // modal or modeless dialog of its own
    RESIZABLE, // the same with a sizing frame
    PAGE,      // property page: child window with the tab text as caption
    CHILD,     // child template without caption
};

// Selects the check made on a control's BS_TYPEMASK bits; the check only makes sense for
// Button-class controls, so non-buttons use ANY.
enum Kind {
    // No type check at all, used for every control that is not a button.
    ANY,
    PUSH,    // push button, default or not
    DEFPUSH, // the default push button
    CHECK,   // automatic check box
    RADIO,   // automatic radio button
    GROUP,   // group box
};

// One expected control: it is looked up by id with GetDlgItem, and each non-null or non-zero field
// adds one more condition on it.
struct Ctl {
    int id;
    const char* cls;  // window class
    const char* text; // exact window text, or null
    Kind kind;
    // Every bit given here must be present; 0 asks for nothing. A list with LBS_SORT | LBS_NOTIFY
    // fails if either bit is missing, but extra bits are allowed.
    DWORD style; // style bits that must be set
};

// One template under test; every test that walks kDialogs creates the dialog from id under the
// fixture's hidden parent.
struct DialogCase {
    UINT id;
    // When set, the dialog's window text must equal it exactly; when null, the caption is not
    // compared.
    const char* caption; // null: the caption is ours to choose
    Form form;
    // Listed controls must be direct children with these ids; controls not listed here are still
    // checked for placement and text fit.
    std::vector<Ctl> controls;
    // Matched by exact window text against the direct children, so ampersands must be written as
    // the resource holds them, as in "Look && Feel:".
    std::vector<const char*> labels; // texts of static labels without ids of their own
};

// Expected class names, compared case-insensitively with SameClass after ClassOf strips any prefix
// ending in '!'.
const char* const BUTTON = "Button";
const char* const EDIT = "Edit";
const char* const STATIC = "Static";
const char* const COMBO = "ComboBox";
const char* const LIST = "ListBox";

// Adding a dialog here puts it through three tests; it is also put through
// DialogsHaveOneDefaultButton when its form is POPUP or RESIZABLE.
const DialogCase kDialogs[] = {
    {IDD_COMPARE, nullptr, RESIZABLE, {{IDC_COMPARE_FIRST, EDIT, nullptr, ANY, 0}, {IDC_COMPARE_SECOND, EDIT, nullptr, ANY, 0}, {IDC_COMPARE_BROWSE_FIRST, BUTTON, nullptr, PUSH, 0}, {IDC_COMPARE_BROWSE_SECOND, BUTTON, nullptr, PUSH, 0}, {IDOK, BUTTON, nullptr, PUSH, 0}, {IDCANCEL, BUTTON, nullptr, PUSH, 0}}, {}},
    {IDD_HEX_FIND, "Hex Find", RESIZABLE, {{IDC_HEX_FIND_TEXT, COMBO, nullptr, ANY, CBS_DROPDOWN}, {IDC_HEX_FIND_BUTTON, BUTTON, "Find", DEFPUSH, 0}, {IDC_HEX_MATCH_CASE, BUTTON, "Match Case", CHECK, 0}, {IDC_HEX_SEARCH_ASCII, BUTTON, "Search Ascii", CHECK, 0}, {IDC_HEX_UP, BUTTON, "Up", RADIO, 0}, {IDC_HEX_DOWN, BUTTON, "Down", RADIO, 0}, {IDCANCEL, BUTTON, "Close", PUSH, 0}}, {"Find What:", "Search Direction"}},
    {IDD_GOTO, nullptr, POPUP, {{IDC_GOTO_LABEL, STATIC, nullptr, ANY, 0}, {IDC_GOTO_LINE, EDIT, nullptr, ANY, ES_NUMBER}, {IDOK, BUTTON, nullptr, DEFPUSH, 0}}, {}},
    {IDD_FILE_INFO, "File Properties", POPUP, {{IDC_INFO_ICON, STATIC, nullptr, ANY, SS_ICON}, {IDC_INFO_NAME, STATIC, "Unknown", ANY, 0}, {IDC_INFO_FOLDER, STATIC, "Unknown", ANY, 0}, {IDC_INFO_SIZE, STATIC, "Unknown", ANY, 0}, {IDC_INFO_CREATED, STATIC, "Unknown", ANY, 0}, {IDC_INFO_MODIFIED, STATIC, "Unknown", ANY, 0}, {IDC_INFO_ACCESSED, STATIC, "Unknown", ANY, 0}, {IDC_INFO_TYPE, STATIC, "Unknown", ANY, 0}, {IDC_INFO_READONLY, BUTTON, nullptr, CHECK, 0}, {IDC_INFO_HIDDEN, BUTTON, nullptr, CHECK, 0}, {IDOK, BUTTON, nullptr, DEFPUSH, 0}}, {}},
    {IDD_TEMPLATE_MANAGER, "Template Manager", POPUP, {{IDC_TEMPLATE_NAME, EDIT, nullptr, ANY, 0}, {IDC_TEMPLATE_TEXT, EDIT, nullptr, ANY, ES_MULTILINE | ES_WANTRETURN}, {IDOK, BUTTON, nullptr, DEFPUSH, 0}, {IDCANCEL, BUTTON, nullptr, PUSH, 0}}, {"Name :", "Code : "}},
    {IDD_BACKUP_HISTORY, "Document Backups", POPUP, {{IDC_BACKUP_LIST, LIST, nullptr, ANY, LBS_EXTENDEDSEL}, {IDOK, BUTTON, "Compare", DEFPUSH, 0}, {IDCANCEL, BUTTON, "Close", PUSH, 0}}, {}},
    {IDD_FIND_IN_FILES, "Find in Files", RESIZABLE, {{IDC_FIF_TEXT, COMBO, nullptr, ANY, 0}, {IDC_FIF_TYPES, COMBO, nullptr, ANY, 0}, {IDC_FIF_FOLDER, COMBO, nullptr, ANY, 0}, {IDC_FIF_OPTIONS, BUTTON, "Search Options:", GROUP, 0}, {IDC_FIF_MATCH_CASE, BUTTON, "Match &case", CHECK, 0}, {IDC_FIF_WHOLE_WORD, BUTTON, "Match &whole word", CHECK, 0}, {IDC_FIF_REGEX, BUTTON, "Use regular expressions", CHECK, 0}, {IDC_FIF_SUBFOLDERS, BUTTON, "&Search subfolders", CHECK, 0}, {IDC_FIF_FIND, BUTTON, "&Find", DEFPUSH, 0}, {IDC_FIF_BROWSE, BUTTON, "Browse", PUSH, 0}, {IDC_FIF_STOP, BUTTON, "Stop", PUSH, 0}, {IDC_FIF_HELP, BUTTON, "Help", PUSH, 0}, {IDCANCEL, BUTTON, "Close", PUSH, 0}}, {"Find what:", "File Types:", "Directory:"}},
    {IDD_ABOUTBOX, "About Fernbright Quillmate", POPUP, {{IDC_ABOUT_CREDIT, STATIC, nullptr, ANY, 0}, {IDOK, BUTTON, "OK", DEFPUSH, 0}}, {"Fernbright Quillmate", "Version 3.9"}},
    {IDD_HEX_GOTO, "Hex Goto", POPUP, {{IDC_HEX_GOTO_OFFSET, EDIT, nullptr, ANY, 0}, {IDC_HEX_GOTO_LENGTH, STATIC, nullptr, ANY, 0}, {IDC_HEX_GOTO_HEX, BUTTON, "Hex", RADIO, 0}, {IDC_HEX_GOTO_DECIMAL, BUTTON, "Decimal", RADIO, 0}, {IDOK, BUTTON, "OK", DEFPUSH, 0}, {IDCANCEL, BUTTON, "Cancel", PUSH, 0}}, {}},
    {IDD_NEW_FROM_TEMPLATE, "New File From Template", POPUP, {{IDC_NEW_TEMPLATE_TREE, WC_TREEVIEWA, nullptr, ANY, 0}, {IDOK, BUTTON, nullptr, DEFPUSH, 0}, {IDCANCEL, BUTTON, nullptr, PUSH, 0}}, {"Select a template you wish to begin editing with, and Quillmate will create it for you."}},
    {IDD_FIND, "Find", RESIZABLE, {{IDC_FIND_TEXT, COMBO, nullptr, ANY, CBS_DROPDOWN}, {IDC_FIND_MATCH_CASE, BUTTON, "Match &case", CHECK, 0}, {IDC_FIND_WHOLE_WORD, BUTTON, "Match &whole word", CHECK, 0}, {IDC_FIND_REGEX, BUTTON, "Use regular expressions", CHECK, 0}, {IDC_FIND_WRAP, BUTTON, "&Wrap around", CHECK, 0}, {IDC_FIND_UP, BUTTON, "&Up", RADIO, 0}, {IDC_FIND_DOWN, BUTTON, "&Down", RADIO, 0}, {IDC_FIND_NEXT, BUTTON, "&Find Next", DEFPUSH, 0}, {IDC_FIND_MARK_ALL, BUTTON, "&Mark All", PUSH, 0}, {IDCANCEL, BUTTON, "Close", PUSH, 0}}, {"Find what:", "Search Direction"}},
    {IDD_REPLACE, "Replace", RESIZABLE, {{IDC_REPLACE_FIND, COMBO, nullptr, ANY, CBS_DROPDOWN}, {IDC_REPLACE_WITH, COMBO, nullptr, ANY, CBS_DROPDOWN}, {IDC_REPLACE_MATCH_CASE, BUTTON, "&Match case", CHECK, 0}, {IDC_REPLACE_WHOLE_WORD, BUTTON, "Match &whole words only", CHECK, 0}, {IDC_REPLACE_REGEX, BUTTON, "Use Regular Expressions", CHECK, 0}, {IDC_REPLACE_SCOPE, BUTTON, "Scope", GROUP, 0}, {IDC_REPLACE_SCOPE_DOCUMENT, BUTTON, "Active document", RADIO, 0}, {IDC_REPLACE_SCOPE_SELECTION, BUTTON, "Selected text", RADIO, 0}, {IDC_REPLACE_FIND_NEXT, BUTTON, "&Find Next", DEFPUSH, 0}, {IDC_REPLACE_ONE, BUTTON, "&Replace", PUSH, 0}, {IDC_REPLACE_ALL, BUTTON, "Replace &All", PUSH, 0}, {IDCANCEL, BUTTON, "&Close", PUSH, 0}}, {"Fi&nd what:", "Re&place with:"}},
    {IDD_VIEW_AS, "View As ...", POPUP, {{IDC_VIEW_AS_LIST, LIST, nullptr, ANY, LBS_NOTIFY}, {IDOK, BUTTON, nullptr, DEFPUSH, 0}, {IDCANCEL, BUTTON, nullptr, PUSH, 0}}, {"Select View As Parser"}},
    {IDD_OPEN_EXTRA, nullptr, CHILD, {{IDC_FILE_VIEW_AS, COMBO, nullptr, ANY, CBS_DROPDOWNLIST}, {IDC_FILE_ENCODING, COMBO, nullptr, ANY, CBS_DROPDOWNLIST}}, {}},
    {IDD_SAVE_EXTRA, nullptr, CHILD, {{IDC_FILE_ENCODING, COMBO, nullptr, ANY, CBS_DROPDOWNLIST}, {IDC_FILE_LINE_ENDING, COMBO, nullptr, ANY, CBS_DROPDOWNLIST}}, {}},
    {IDD_CUSTOMIZE_TOOLS, nullptr, PAGE, {{IDC_TOOLS_LIST, LIST, nullptr, ANY, LBS_NOTIFY}, {IDC_TOOLS_COMMAND, EDIT, nullptr, ANY, 0}, {IDC_TOOLS_ARGS, EDIT, nullptr, ANY, 0}, {IDC_TOOLS_FOLDER, EDIT, nullptr, ANY, 0}, {IDC_TOOLS_OUTPUT, COMBO, nullptr, ANY, CBS_DROPDOWNLIST}, {IDC_TOOLS_COMMAND_LABEL, STATIC, nullptr, ANY, 0}, {IDC_TOOLS_ARGS_LABEL, STATIC, nullptr, ANY, 0}, {IDC_TOOLS_FOLDER_LABEL, STATIC, nullptr, ANY, 0}, {IDC_TOOLS_OUTPUT_LABEL, STATIC, nullptr, ANY, 0}}, {}},
    {IDD_TIDY_PAGE, "HTML Tidy", PAGE, {{IDC_TIDY_PLACEHOLDER, STATIC, nullptr, ANY, 0}}, {}},
    {IDD_SPELL_CHECK, "Spell Checker", RESIZABLE, {{IDC_SPELL_WORD, EDIT, nullptr, ANY, 0}, {IDC_SPELL_SUGGESTIONS_LABEL, STATIC, "Suggestions:", ANY, 0}, {IDC_SPELL_SUGGESTIONS, LIST, nullptr, ANY, LBS_SORT | LBS_NOTIFY}, {IDC_SPELL_IGNORE, BUTTON, "Ignore", PUSH, 0}, {IDC_SPELL_IGNORE_ALL, BUTTON, "Ignore All", PUSH, 0}, {IDC_SPELL_ADD, BUTTON, "Add to Dictionary", PUSH, 0}, {IDC_SPELL_CHANGE, BUTTON, "Change", PUSH, 0}, {IDCANCEL, BUTTON, "Close", PUSH, 0}}, {"Not in Dictionary:"}},
    {IDD_PAGE_FILE_FILTER, "File Dialog Filters", PAGE, {{IDC_FILTER_LIST, WC_LISTVIEWA, nullptr, ANY, LVS_REPORT}, {IDC_FILTER_LABEL, EDIT, nullptr, ANY, 0}, {IDC_FILTER_EXTENSION, EDIT, nullptr, ANY, 0}, {IDC_FILTER_ADD, BUTTON, "&Add", PUSH, 0}, {IDC_FILTER_DELETE, BUTTON, "&Delete", PUSH, 0}, {IDC_FILTER_TEST, BUTTON, "&Test", PUSH, 0}}, {"Extensions: (E.g. *.txt)"}},
    {IDD_PAGE_BACKUP, "Backup Manager", PAGE, {{IDC_BACKUP_ENABLE, BUTTON, "&Enable Backup", CHECK, 0}, {IDC_BACKUP_GROUP, BUTTON, "Backup Properties", GROUP, 0}, {IDC_BACKUP_FOLDER_LABEL, STATIC, nullptr, ANY, 0}, {IDC_BACKUP_FOLDER, EDIT, nullptr, ANY, 0}, {IDC_BACKUP_VERSIONS_LABEL, STATIC, nullptr, ANY, 0}, {IDC_BACKUP_VERSIONS_HINT, STATIC, nullptr, ANY, 0}, {IDC_BACKUP_VERSIONS_SPIN, UPDOWN_CLASSA, nullptr, ANY, 0}, {IDC_BACKUP_VERSIONS, EDIT, nullptr, ANY, 0}, {IDC_BACKUP_DELETE_ON_EXIT, BUTTON, nullptr, CHECK, 0}, {IDC_BACKUP_DELETE_LABEL, STATIC, nullptr, ANY, 0}, {IDC_BACKUP_DELETE_FILES, BUTTON, "Delete Files...", PUSH, 0}}, {}},
    {IDD_PAGE_SYNTAX, "Syntax Coloring", PAGE, {{IDC_SYNTAX_TYPE_LABEL, STATIC, "File Type:", ANY, 0}, {IDC_SYNTAX_STYLES_LABEL, STATIC, "Styles:", ANY, 0}, {IDC_SYNTAX_FORE_LABEL, STATIC, "Fore Color:", ANY, 0}, {IDC_SYNTAX_BACK_LABEL, STATIC, "Back Color:", ANY, 0}, {IDC_SYNTAX_TYPE, COMBO, nullptr, ANY, CBS_DROPDOWNLIST}, {IDC_SYNTAX_DEFAULT, BUTTON, "&Use as the Quillmate default text coloring format", CHECK, 0}, {IDC_SYNTAX_STYLES, LIST, nullptr, ANY, LBS_NOTIFY}, {IDC_SYNTAX_SAMPLE, nullptr, nullptr, ANY, 0}, {IDC_SYNTAX_FORE, BUTTON, nullptr, PUSH, 0}, {IDC_SYNTAX_BACK, BUTTON, nullptr, PUSH, 0}}, {}},
    {IDD_PAGE_GENERAL, "General Settings", PAGE, {{IDC_GENERAL_TABS_AS_SPACES, BUTTON, "Tabs As Spaces", CHECK, 0}, {IDC_GENERAL_TAB_GUIDES, BUTTON, "Tab Guides", CHECK, 0}, {IDC_GENERAL_TAB_WIDTH, EDIT, nullptr, ANY, 0}, {IDC_GENERAL_TAB_WIDTH_SPIN, UPDOWN_CLASSA, nullptr, ANY, 0}, {IDC_GENERAL_PRINT_HEADER, BUTTON, "Print Header", CHECK, 0}, {IDC_GENERAL_PRINT_FOOTER, BUTTON, "Print Footer", CHECK, 0}, {IDC_GENERAL_PRINT_LINES, BUTTON, "Print Line Numbers", CHECK, 0}, {IDC_GENERAL_CARET_COLOUR, BUTTON, nullptr, PUSH, 0}, {IDC_GENERAL_CARET_ALPHA, TRACKBAR_CLASSA, nullptr, ANY, 0}, {IDC_GENERAL_REMEMBER_FILES, BUTTON, "Remember open files and auto-open the next time Quillmate starts.", CHECK, 0}}, {}},
    {IDD_PAGE_GENERAL_MORE, "General Settings More", PAGE, {{IDC_MORE_SHELL_MENU, BUTTON, nullptr, CHECK, 0}, {IDC_MORE_RESET_UNDO, BUTTON, "Reset undo history after saving a document.", CHECK, 0}, {IDC_MORE_LARGE_ICONS, BUTTON, "Large icons", RADIO, 0}, {IDC_MORE_SMALL_ICONS, BUTTON, "Small icons", RADIO, 0}, {IDC_MORE_THEME, COMBO, nullptr, ANY, CBS_DROPDOWNLIST}}, {"Look && Feel:"}},
    {IDD_PAGE_DICTIONARY, "Spell Checker", PAGE, {{IDC_DICT_FOLDER, EDIT, nullptr, ANY, 0}, {IDC_DICT_FOLDER_LABEL, STATIC, nullptr, ANY, 0}, {IDC_DICT_NAME, COMBO, nullptr, ANY, 0}, {IDC_DICT_NAME_LABEL, STATIC, nullptr, ANY, 0}}, {}},
    {IDD_MACROS, "Macros", RESIZABLE, {{IDC_MACRO_LIST, LIST, nullptr, ANY, LBS_NOTIFY}, {IDC_MACRO_RUN, BUTTON, "&Run", PUSH, 0}, {IDC_MACRO_DELETE, BUTTON, "&Delete", PUSH, 0}, {IDC_MACRO_RENAME, BUTTON, "R&ename", PUSH, 0}, {IDCANCEL, BUTTON, "&Close", PUSH, 0}}, {}},
    {IDD_NEW_MACRO, "New Macro", RESIZABLE, {{IDC_NEW_MACRO_NAME, EDIT, nullptr, ANY, 0}, {IDOK, BUTTON, nullptr, DEFPUSH, 0}, {IDCANCEL, BUTTON, nullptr, PUSH, 0}}, {"Macro name:"}},
    {IDD_PREVIEW_BAR, nullptr, CHILD, {{AFX_ID_PREVIEW_PRINT, BUTTON, nullptr, PUSH, 0}, {AFX_ID_PREVIEW_NEXT, BUTTON, nullptr, PUSH, 0}, {AFX_ID_PREVIEW_PREV, BUTTON, nullptr, PUSH, 0}, {AFX_ID_PREVIEW_NUMPAGE, BUTTON, nullptr, PUSH, 0}, {AFX_ID_PREVIEW_ZOOMIN, BUTTON, nullptr, PUSH, 0}, {AFX_ID_PREVIEW_ZOOMOUT, BUTTON, nullptr, PUSH, 0}, {AFX_ID_PREVIEW_CLOSE, BUTTON, nullptr, PUSH, 0}}, {}},
    {QX_IDD_CUSTOMIZE_TOOLBARS, "Tool&bars", PAGE, {{QX_CID_TOOLBARS_LIST, LIST, nullptr, ANY, LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY}, {QX_CID_TOOLBARS_NEW, BUTTON, "&New...", PUSH, 0}, {QX_CID_TOOLBARS_RENAME, BUTTON, "&Rename...", PUSH, 0}, {QX_CID_TOOLBARS_DELETE, BUTTON, "&Delete", PUSH, 0}, {QX_CID_TOOLBARS_RESET, BUTTON, "R&eset...", PUSH, 0}}, {"Toolb&ars:"}},
    {QX_IDD_CUSTOMIZE_COMMANDS, "&Commands", PAGE, {{QX_CID_COMMANDS_CATEGORIES, LIST, nullptr, ANY, LBS_NOTIFY}, {QX_CID_COMMANDS_LIST, LIST, nullptr, ANY, LBS_OWNERDRAWFIXED | LBS_NOTIFY}}, {"To add a command to a toolbar: select a category and drag the command out of this dialog box to a toolbar.", "Cate&gories:", "Comman&ds:"}},
    {QX_IDD_CUSTOMIZE_KEYBOARD, "&Keyboard", PAGE, {{QX_CID_KEYBOARD_CATEGORY, COMBO, nullptr, ANY, CBS_DROPDOWNLIST}, {QX_CID_KEYBOARD_COMMANDS, LIST, nullptr, ANY, LBS_NOTIFY}, {QX_CID_KEYBOARD_KEYS, LIST, nullptr, ANY, LBS_NOTIFY}, {QX_CID_KEYBOARD_SHORTCUT, EDIT, nullptr, ANY, 0}, {QX_CID_KEYBOARD_ASSIGN, BUTTON, "&Assign", PUSH, 0}, {QX_CID_KEYBOARD_REMOVE, BUTTON, "&Remove", PUSH, 0}, {QX_CID_KEYBOARD_RESET_ALL, BUTTON, "Re&set All", PUSH, 0}, {QX_CID_KEYBOARD_DESCRIPTION, STATIC, nullptr, ANY, 0}}, {"Cate&gory:", "Co&mmands:", "K&ey assignments:", "Press &new shortcut key:", "Description:"}},
    {QX_IDD_CUSTOMIZE_MENUS, "&Menus", PAGE, {{QX_CID_MENUS_APP_TITLE, STATIC, "Application Menus", ANY, 0}, {QX_CID_MENUS_CONTEXT_TITLE, STATIC, "Context Menus", ANY, 0}, {QX_CID_MENUS_SHOW, COMBO, nullptr, ANY, CBS_DROPDOWNLIST}, {QX_CID_MENUS_RESET, BUTTON, "Reset", PUSH, 0}, {QX_CID_MENUS_CONTEXT, COMBO, nullptr, ANY, CBS_DROPDOWNLIST}, {QX_CID_MENUS_CONTEXT_RESET, BUTTON, "Reset", PUSH, 0}, {QX_CID_MENUS_DESCRIPTION, STATIC, "Default menu\nDefault application menu", ANY, 0}, {QX_CID_MENUS_ICON, STATIC, nullptr, ANY, SS_ICON}}, {"&Show Menu:", "Select &context menu:"}},
    {QX_IDD_CUSTOMIZE_OPTIONS, "&Options", PAGE, {{QX_CID_OPTIONS_PERSONAL_TITLE, STATIC, "Personalized Menus and Toolbars", ANY, 0}, {QX_CID_OPTIONS_FULL_MENUS, BUTTON, "Always show full me&nus", CHECK, 0}, {QX_CID_OPTIONS_FULL_AFTER_DELAY, BUTTON, "Show full menus after a short &delay", CHECK, 0}, {QX_CID_OPTIONS_RESET_USAGE, BUTTON, "&Reset menu and toolbar usage data", PUSH, 0}, {QX_CID_OPTIONS_OTHER_TITLE, STATIC, "Other", ANY, 0}, {QX_CID_OPTIONS_LARGE_ICONS, BUTTON, "&Large icons", CHECK, 0}, {QX_CID_OPTIONS_SCREENTIPS, BUTTON, "Show Screen&Tips on toolbars", CHECK, 0}, {QX_CID_OPTIONS_SHORTCUT_TIPS, BUTTON, "Show s&hortcut keys in ScreenTips", CHECK, 0}, {QX_CID_OPTIONS_ANIMATION, COMBO, nullptr, ANY, CBS_DROPDOWNLIST}}, {"&Menu animations:"}},
    {QX_IDD_NEW_TOOLBAR, "New Toolbar", POPUP, {{QX_CID_NEW_TOOLBAR_NAME, EDIT, nullptr, ANY, 0}, {IDOK, BUTTON, "OK", DEFPUSH, 0}, {IDCANCEL, BUTTON, "Cancel", PUSH, 0}}, {"&Toolbar name:"}},
};

// Lists whose item data or order carries meaning must not sort.
const std::pair<UINT, int> kUnsortedLists[] = {
    {IDD_BACKUP_HISTORY, IDC_BACKUP_LIST},
    {IDD_VIEW_AS, IDC_VIEW_AS_LIST},
    {IDD_MACROS, IDC_MACRO_LIST},
    {IDD_PAGE_SYNTAX, IDC_SYNTAX_STYLES},
    {IDD_CUSTOMIZE_TOOLS, IDC_TOOLS_LIST},
    {QX_IDD_CUSTOMIZE_TOOLBARS, QX_CID_TOOLBARS_LIST},
    {QX_IDD_CUSTOMIZE_COMMANDS, QX_CID_COMMANDS_CATEGORIES},
    {QX_IDD_CUSTOMIZE_COMMANDS, QX_CID_COMMANDS_LIST},
    {QX_IDD_CUSTOMIZE_KEYBOARD, QX_CID_KEYBOARD_COMMANDS},
    {QX_IDD_CUSTOMIZE_KEYBOARD, QX_CID_KEYBOARD_KEYS},
};

// Dialog procedure that handles nothing, so the templates run with default dialog behaviour and
// none of the application's initialisation code.
INT_PTR CALLBACK QuietProc(HWND, UINT message, WPARAM, LPARAM)
{
    // TRUE for WM_INITDIALOG lets the system set the default focus; FALSE for everything else
    // hands the message to default dialog processing.
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

// Returns the window class name in the same form as the constants above, so a versioned control
// compares equal to its plain class name.
std::string ClassOf(HWND window)
{
    // Class names longer than 127 characters are cut off by GetClassNameA, which is more than any
    // class checked here needs.
    char name[128] = {};
    GetClassNameA(window, name, sizeof(name));
    // rfind picks the last '!', so a name such as "x!Button" yields "Button" and a name without
    // '!' comes back unchanged.
    std::string text = name;
    // Classes of a versioned common-controls library may carry a prefix.
    size_t bang = text.rfind('!');
    return bang == std::string::npos ? text : text.substr(bang + 1);
}

// Window text of a control or dialog, cut to 511 characters by the buffer.
std::string TextOf(HWND window)
{
    char text[512] = {};
    GetWindowTextA(window, text, sizeof(text));
    return text;
}

// Case-insensitive ASCII comparison, matching how window class names are compared, so "BUTTON"
// equals "Button"; b must not be null.
bool SameClass(const std::string& a, const char* b)
{
    // Different lengths cannot match, and returning here keeps the loop below inside both strings.
    if (a.size() != strlen(b))
        return false;
    // Characters are cast to unsigned char before tolower, which is undefined for negative values
    // other than EOF.
    for (size_t i = 0; i < a.size(); ++i)
        if (tolower(static_cast<unsigned char>(a[i])) != tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// True when one of the two windows is an up-down control whose buddy is the other; the order of a
// and b does not matter because both roles are tried.
bool IsBuddyPair(HWND a, HWND b)
{
    // First pass treats a as the up-down control and b as its buddy, the second pass swaps them.
    for (HWND updown : {a, b}) {
        HWND other = updown == a ? b : a;
        // The class test comes first, so UDM_GETBUDDY is sent only to a window that is an up-down
        // control.
        if (SameClass(ClassOf(updown), UPDOWN_CLASSA) &&
            reinterpret_cast<HWND>(SendMessageA(updown, UDM_GETBUDDY, 0, 0)) == other)
            return true;
    }
    // Neither window is an up-down control buddied to the other.
    return false;
}

// Collects only the first level of children in z-order; windows inside a control, such as a combo
// box's own edit, are not included.
std::vector<HWND> DirectChildren(HWND dialog)
{
    std::vector<HWND> children;
    // GW_HWNDNEXT walks siblings until it returns null, which ends the loop.
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    return children;
}

// Saves what the screen shows of a window, for a person to look at.
void SaveScreenshot(HWND window, const std::string& name)
{
    // Screen coordinates of the whole window, frame included, so the picture is whatever is on
    // screen at that rectangle.
    RECT r;
    GetWindowRect(window, &r);
    int w = r.right - r.left, h = r.bottom - r.top;
    // A window with no area yields no file and no GDI objects.
    if (w <= 0 || h <= 0)
        return;
    // The folders are created one level at a time, each call failing harmlessly when the folder
    // already exists.
    std::string folder = std::string(QM_BIN_DIR) + "/../artifacts";
    CreateDirectoryA(folder.c_str(), nullptr);
    folder += "/resources";
    CreateDirectoryA(folder.c_str(), nullptr);

    // The screen DC is the copy source; the memory DC holds the DIB section that receives the
    // copy.
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = w;
    // A positive height makes the DIB bottom-up, which is the row order the file header written
    // below describes.
    info.bmiHeader.biHeight = h;
    info.bmiHeader.biPlanes = 1;
    // 24 bits per pixel means 3 bytes per pixel, which the stride computation below relies on.
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    // CreateDIBSection gives direct access to the pixel bytes through bits, so they can be written
    // to the file without a GetDIBits call.
    HBITMAP shot = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (shot && bits) {
        // The bitmap must be selected into the memory DC for BitBlt to draw into it; the old
        // object is put back before the DC is deleted.
        HGDIOBJ old = SelectObject(memory, shot);
        BitBlt(memory, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
        SelectObject(memory, old);
        // Rows are padded to a multiple of 4 bytes: a width of 101 gives 303 bytes, rounded up to
        // 304, and size is 304 times the height.
        DWORD stride = ((w * 3 + 3) / 4) * 4, size = stride * h;
        BITMAPFILEHEADER file = {};
        // The file-type marker the BMP format requires at the start of the file.
        file.bfType = 0x4D42;
        // Pixels start right after the file header and the info header, since a 24-bit image has
        // no colour table.
        file.bfOffBits = sizeof(file) + sizeof(info.bmiHeader);
        file.bfSize = file.bfOffBits + size;
        // CREATE_ALWAYS replaces the file from an earlier run that used the same name.
        HANDLE out = CreateFileA((folder + "/" + name + ".bmp").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
        // A file that cannot be opened is skipped without failing the test.
        if (out != INVALID_HANDLE_VALUE) {
            DWORD written;
            WriteFile(out, &file, sizeof(file), &written, nullptr);
            WriteFile(out, &info.bmiHeader, sizeof(info.bmiHeader), &written, nullptr);
            // Writes the DIB pixel bytes as they are, padding included, so the row layout matches
            // the stride used for bfSize.
            WriteFile(out, bits, size, &written, nullptr);
            CloseHandle(out);
        }
    }
    // The bitmap is deleted only after it was deselected from the memory DC above.
    if (shot)
        DeleteObject(shot);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

// Fixture: each test gets a fresh hidden parent window, and every dialog made through Create is
// owned by it or is its child.
class Dialogs : public ::testing::Test {
protected:
    // Runs once before the first test, so every test can create templates that use common-control
    // classes.
    static void SetUpTestSuite()
    {
        // Registers the common-control classes the templates use, such as up-down, trackbar, list
        // view and tree view; without them CreateDialogParamA fails for those templates.
        INITCOMMONCONTROLSEX init = {sizeof(init), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
        InitCommonControlsEx(&init);
    }

    // Creates the parent window without WS_VISIBLE, so nothing appears on screen until a test
    // shows it.
    void SetUp() override
    {
        // Pages and child templates need a parent; it also owns the dialogs.
        parent_ = CreateWindowExA(0, "Static", "Dialog host", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 700, 500,
                                  nullptr, nullptr, restest::Module(), nullptr);
        // ASSERT in SetUp stops the test before its body runs, so tests can rely on parent_ being
        // set.
        ASSERT_NE(parent_, nullptr);
    }

    // Destroying the parent also destroys any dialog a failed ASSERT left behind in the middle of
    // a loop, since those dialogs are its children or owned windows.
    void TearDown() override
    {
        if (parent_)
            DestroyWindow(parent_);
    }

    // Creates a modeless dialog from the template; it returns null when the template is missing or
    // names a control class that is not registered.
    HWND Create(UINT id)
    {
        return CreateDialogParamA(restest::Module(), MAKEINTRESOURCEA(id), parent_, QuietProc, 0);
    }

    // Host window created in SetUp; pages and child templates become its children, pop-ups its
    // owned windows.
    HWND parent_ = nullptr;
};

// Walks kDialogs and checks each template's frame style for its form, its caption, every listed
// control, and every listed label.
TEST_F(Dialogs, TemplatesCarryTheirControls)
{
    for (const DialogCase& c : kDialogs) {
        // Adds the dialog id to every failure message inside this iteration.
        SCOPED_TRACE("dialog " + std::to_string(c.id));
        HWND dialog = Create(c.id);
        // A template that does not load stops the whole test, so the dialogs after it in kDialogs
        // are not checked in this run.
        ASSERT_NE(dialog, nullptr) << "template does not load";

        // Read from the created window, so the style is what the template produced after creation.
        LONG style = GetWindowLongA(dialog, GWL_STYLE);
        switch (c.form) {
        case POPUP:
        case RESIZABLE:
            EXPECT_TRUE(style & WS_POPUP);
            // WS_CAPTION is made of two bits, so the style is compared with the full mask; a
            // single frame bit does not count as a caption.
            EXPECT_EQ((style & WS_CAPTION), WS_CAPTION);
            // A sizing frame is required for RESIZABLE and must be absent for POPUP.
            EXPECT_EQ((style & WS_THICKFRAME) != 0, c.form == RESIZABLE);
            break;
        case PAGE:
            EXPECT_TRUE(style & WS_CHILD);
            EXPECT_EQ((style & WS_CAPTION), WS_CAPTION) << "a page's caption is its tab text";
            // A page without a caption would leave its tab with no text.
            EXPECT_FALSE(TextOf(dialog).empty());
            break;
        case CHILD:
            EXPECT_TRUE(style & WS_CHILD);
            // Here having both caption bits is the failure; a child template may still have one of
            // them.
            EXPECT_NE((style & WS_CAPTION), WS_CAPTION);
            break;
        }
        // Compared as exact text, so a change in accelerator ampersands is also caught.
        if (c.caption) {
            EXPECT_EQ(TextOf(dialog), c.caption);
        }

        for (const Ctl& ctl : c.controls) {
            SCOPED_TRACE("control " + std::to_string(ctl.id));
            // GetDlgItem searches only the dialog's direct children for this id.
            HWND item = GetDlgItem(dialog, ctl.id);
            ASSERT_NE(item, nullptr) << "missing";
            // A null class, as for IDC_SYNTAX_SAMPLE, leaves the control's class unchecked.
            if (ctl.cls) {
                EXPECT_TRUE(SameClass(ClassOf(item), ctl.cls)) << ClassOf(item) << " instead of " << ctl.cls;
            }
            if (ctl.text) {
                EXPECT_EQ(TextOf(item), ctl.text);
            }
            // Checked for every listed control, including those with kind ANY.
            LONG itemStyle = GetWindowLongA(item, GWL_STYLE);
            EXPECT_EQ(DWORD(itemStyle) & ctl.style, ctl.style) << "style 0x" << std::hex << itemStyle;
            // Only the button-type bits; for non-button controls the value is ignored, because
            // those use ANY.
            LONG type = itemStyle & BS_TYPEMASK;
            switch (ctl.kind) {
            case ANY:
                break;
            case PUSH:
                // The default button also counts as a push button, so PUSH accepts either type.
                EXPECT_TRUE(type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) << "button type " << type;
                break;
            case DEFPUSH:
                EXPECT_EQ(type, BS_DEFPUSHBUTTON);
                break;
            case CHECK:
                EXPECT_EQ(type, BS_AUTOCHECKBOX);
                break;
            case RADIO:
                EXPECT_EQ(type, BS_AUTORADIOBUTTON);
                break;
            case GROUP:
                EXPECT_EQ(type, BS_GROUPBOX);
                break;
            }
        }

        // Labels are matched against all direct children, with or without an id.
        std::vector<HWND> children = DirectChildren(dialog);
        for (const char* label : c.labels) {
            bool found = false;
            for (HWND child : children)
                found |= TextOf(child) == label;
            EXPECT_TRUE(found) << "label \"" << label << "\" missing";
        }
        // Destroyed before the next iteration, so dialogs from earlier cases do not pile up under
        // the parent.
        DestroyWindow(dialog);
    }
}

// No two controls of a dialog share an id (GetDlgItem would find only one),
// and every control lies inside the client area without covering another.
// Group boxes frame others by design and are left out of the overlap test.
TEST_F(Dialogs, ControlsHaveOwnIdsAndOwnPlaces)
{
    // For each template: ids are compared, visible controls are checked against the client area
    // and against each other, and a screenshot is saved.
    for (const DialogCase& c : kDialogs) {
        SCOPED_TRACE("dialog " + std::to_string(c.id));
        HWND dialog = Create(c.id);
        ASSERT_NE(dialog, nullptr);
        // Client coordinates start at 0,0, so client.left and client.top are 0 and right and
        // bottom are the size of the client area.
        RECT client;
        GetClientRect(dialog, &client);

        // One visible control, its rectangle in dialog client coordinates, and whether it is a
        // group box that may frame other controls.
        struct Placed {
            HWND window;
            int id;
            RECT rect;
            bool group;
        };
        std::vector<Placed> placed;
        for (HWND child : DirectChildren(dialog)) {
            int id = GetDlgCtrlID(child);
            // Labels without ids of their own share -1, which can also come back as its unsigned
            // 16-bit form 0xFFFF, so neither is counted as a duplicate.
            if (id != -1 && id != 0xFFFF) {
                // The id is compared only with the visible controls already in placed, that is,
                // those earlier in z-order.
                for (const Placed& p : placed) {
                    EXPECT_NE(p.id, id) << "two controls with id " << id;
                }
            }
            LONG style = GetWindowLongA(child, GWL_STYLE);
            // Hidden controls are not placed and are not compared for overlap, so a hidden
            // placeholder may share space with visible controls.
            if (!(style & WS_VISIBLE))
                continue;
            RECT r;
            GetWindowRect(child, &r);
            // Converts the two corners from screen coordinates to the dialog's client coordinates,
            // so they can be compared directly with client.
            MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
            EXPECT_TRUE(r.left >= client.left && r.top >= client.top && r.right <= client.right &&
                        r.bottom <= client.bottom)
                << "control " << id << " \"" << TextOf(child) << "\" sticks out of the dialog";
            // Marked here so the pair loop below can skip group boxes on either side.
            bool group = SameClass(ClassOf(child), "Button") && (style & BS_TYPEMASK) == BS_GROUPBOX;
            placed.push_back({child, id, r, group});
        }
        // Each unordered pair of visible controls is compared once, since j starts after i.
        for (size_t i = 0; i < placed.size(); ++i)
            for (size_t j = i + 1; j < placed.size(); ++j) {
                // A group box encloses its members by design, so any pair that includes one is not
                // checked.
                if (placed[i].group || placed[j].group)
                    continue;
                // An up-down control sits on the border of its buddy.
                if (IsBuddyPair(placed[i].window, placed[j].window))
                    continue;
                // Rectangles that only touch do not overlap: {0,0,10,10} and {10,0,20,10} give an
                // empty intersection, and IntersectRect returns FALSE.
                RECT overlap;
                EXPECT_FALSE(IntersectRect(&overlap, &placed[i].rect, &placed[j].rect))
                    << "controls " << placed[i].id << " \"" << TextOf(placed[i].window) << "\" and "
                    << placed[j].id << " \"" << TextOf(placed[j].window) << "\" overlap";
            }

        // Look at the result: shown without activation, kept as an artefact.
        if (c.form == PAGE || c.form == CHILD)
            ShowWindow(parent_, SW_SHOWNOACTIVATE);
        // Pages and child templates stay invisible inside a hidden parent, so the parent is shown
        // for those forms first.
        ShowWindow(dialog, SW_SHOWNOACTIVATE);
        // Makes sure the page is enabled, so the screenshot does not show its controls disabled.
        if (c.form == PAGE)
            EnableWindow(dialog, TRUE);
        // Forces a WM_PAINT now, so the dialog is drawn before the screen is read.
        UpdateWindow(dialog);
        // The screenshot is taken after this pump returns, so it reads what is actually on screen.
        EXPECT_TRUE(qmtest::PumpUntilStillWindow(dialog)) << "the dialog reached the display";
        // Named after the dialog id, so each template gets its own file that the next run
        // overwrites.
        SaveScreenshot(dialog, "dialog-" + std::to_string(c.id));
        DestroyWindow(dialog);
        // Hides the parent again, so the next case starts with a hidden host whatever the form of
        // this one.
        ShowWindow(parent_, SW_HIDE);
    }
}

// Every caption fits its control: single-line buttons on one line, check
// boxes and radio buttons beside their box, labels and multi-line buttons
// within their rectangle when the words wrap. A text cut off at the edge is
// a layout fault that only shows on screen.
TEST_F(Dialogs, TextsFitTheirControls)
{
    // Room a check box or radio button gives up to its box and gap: if SM_CXMENUCHECK returns 13,
    // box is 17 and a 100-pixel check box leaves 83 for its text.
    const int box = GetSystemMetrics(SM_CXMENUCHECK) + 4;
    // Walks the templates and measures the text of every visible button and text label with the
    // font the control draws with.
    for (const DialogCase& c : kDialogs) {
        HWND dialog = Create(c.id);
        ASSERT_NE(dialog, nullptr) << c.id;
        for (HWND child : DirectChildren(dialog)) {
            std::string text = TextOf(child);
            LONG style = GetWindowLongA(child, GWL_STYLE);
            // Controls without text, and hidden ones, cannot show a cut-off caption and are
            // skipped.
            if (text.empty() || !(style & WS_VISIBLE))
                continue;
            RECT r;
            // Client rectangles start at 0,0, so right and bottom are the width and height.
            GetClientRect(child, &r);
            int width = r.right, height = r.bottom;
            // DT_CALCRECT makes DrawTextA measure only and write the needed size into need,
            // without drawing.
            UINT format = DT_CALCRECT;
            // Starts as the full width; the button branches below take off the space their borders
            // or boxes use.
            int room = width;
            bool wraps = false;
            std::string cls = ClassOf(child);
            if (SameClass(cls, "Button")) {
                LONG type = style & BS_TYPEMASK;
                if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON)
                    room = width - 8;
                else if (type == BS_AUTOCHECKBOX || type == BS_AUTORADIOBUTTON || type == BS_CHECKBOX ||
                         type == BS_RADIOBUTTON)
                    room = width - box;
                else if (type == BS_GROUPBOX)
                    room = width - 16;
                else
                    continue;
                // A button wraps only when it has BS_MULTILINE; otherwise its caption must fit on
                // one line.
                wraps = (style & BS_MULTILINE) != 0;
            } else if (SameClass(cls, "Static")) {
                LONG type = style & SS_TYPEMASK;
                // Icon, bitmap, frame and other non-text statics are skipped by the SS_TYPEMASK
                // check.
                if (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT)
                    continue;
                wraps = true;
                // Without DT_NOPREFIX, DrawTextA treats '&' as a mnemonic mark and measures "&&"
                // as one character, just as the label draws it.
                if (style & SS_NOPREFIX)
                    format |= DT_NOPREFIX;
            } else {
                continue;
            }
            // Wrapping text is measured inside the room width; single-line text is measured at its
            // full width.
            format |= wraps ? DT_WORDBREAK : DT_SINGLELINE;

            // The control's DC starts with the default font, so the control's own font is selected
            // before measuring.
            HDC dc = GetDC(child);
            HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(child, WM_GETFONT, 0, 0)));
            // Height starts at zero; DT_CALCRECT sets bottom to the height the text needs and
            // right to the widest line.
            RECT need = {0, 0, room, 0};
            DrawTextA(dc, text.c_str(), -1, &need, format);
            SelectObject(dc, old);
            ReleaseDC(child, dc);
            // Single-line text fails when it is wider than room; with word breaks it fails only
            // when one word alone is wider than room.
            EXPECT_LE(need.right, room) << "dialog " << c.id << ": \"" << text << "\" is too wide";
            // The height is compared only for wrapping text; single-line text is judged by its
            // width.
            if (wraps) {
                EXPECT_LE(need.bottom, height) << "dialog " << c.id << ": \"" << text << "\" needs more lines";
            }
        }
        // Destroyed before the next template, so each dialog's children are measured on their own.
        DestroyWindow(dialog);
    }
}

// A dialog of its own has exactly one default button, so Enter does one
// thing.
TEST_F(Dialogs, DialogsHaveOneDefaultButton)
{
    // Only dialogs of their own are counted; pages and child templates take their default button
    // from the window they sit in.
    for (const DialogCase& c : kDialogs) {
        // Pages and child templates are skipped here.
        if (c.form != POPUP && c.form != RESIZABLE)
            continue;
        HWND dialog = Create(c.id);
        ASSERT_NE(dialog, nullptr) << c.id;
        // Counts BS_DEFPUSHBUTTON among direct Button-class children, whether visible or not.
        int defaults = 0;
        for (HWND child : DirectChildren(dialog))
            if (SameClass(ClassOf(child), "Button") &&
                (GetWindowLongA(child, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
                ++defaults;
        // Zero means Enter presses nothing, two or more means the template marks more than one
        // button as the default.
        EXPECT_EQ(defaults, 1) << "dialog " << c.id;
        DestroyWindow(dialog);
    }
}

// Checks each list named in kUnsortedLists for the LBS_SORT bit, since sorting would reorder items
// whose position or data carries meaning.
TEST_F(Dialogs, OrderedListsDoNotSort)
{
    // Each pair is a dialog id and the id of the list inside it; a dialog appears once for each of
    // its lists.
    for (const auto& c : kUnsortedLists) {
        // The dialog is created again for each pair, so two lists in one dialog mean two
        // creations.
        HWND dialog = Create(c.first);
        ASSERT_NE(dialog, nullptr) << c.first;
        HWND list = GetDlgItem(dialog, c.second);
        ASSERT_NE(list, nullptr) << c.first;
        // Only the LBS_SORT bit matters here; other list styles are left to
        // TemplatesCarryTheirControls.
        EXPECT_FALSE(GetWindowLongA(list, GWL_STYLE) & LBS_SORT) << "dialog " << c.first << " list " << c.second;
        DestroyWindow(dialog);
    }
}

// The Tidy page's placeholder only lends its rectangle to the grid.
TEST_F(Dialogs, TidyPlaceholderIsHidden)
{
    // Created as a child of the hidden parent, like the other pages.
    HWND dialog = Create(IDD_TIDY_PAGE);
    ASSERT_NE(dialog, nullptr);
    HWND placeholder = GetDlgItem(dialog, IDC_TIDY_PLACEHOLDER);
    ASSERT_NE(placeholder, nullptr);
    // The placeholder must not have WS_VISIBLE, so its area shows nothing until something else is
    // put there, and ControlsHaveOwnIdsAndOwnPlaces does not check it for overlap.
    EXPECT_FALSE(GetWindowLongA(placeholder, GWL_STYLE) & WS_VISIBLE);
    // Destroyed here; the parent still cleans up if an ASSERT above returned early.
    DestroyWindow(dialog);
}

} // namespace
