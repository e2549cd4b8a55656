// settingsstore.cpp - the main frame's settings record in the profile.
#include "settingsstore.h"

#include <backup.h>
#include <workspacefile.h>

#include <qx/profile.h>

#include <limits.h>
#include <string.h>

namespace {

// Section names in the profile; the colour helpers below always use kView, so every colour lives
// with the other view settings.
const char kView[] = "ViewSettings";
const char kPrint[] = "PrintSettings";
const char kBackup[] = "BackupSettings";
const char kOutput[] = "OutputSettings";
const char kEdit[] = "EditSettings";
const char kGeneral[] = "GenSettings";

// An integer read with its default; values outside [nMin, nMax] are damage
// and give the default too.
int ReadInt(CQXProfileStore& store, LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault, int nMin, int nMax)
{
    int n = store.GetProfileInt(lpszSection, lpszEntry, nDefault);
    return n < nMin || n > nMax ? nDefault : n;
}

// Unlike ReadInt there is no range check: any stored number comes back as it is, so a stored 7 for
// WordWrap stays 7.
int ReadFlag(CQXProfileStore& store, LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault)
{
    return store.GetProfileInt(lpszSection, lpszEntry, nDefault);
}

// Starting dw at the default matters only if GetProfileDword leaves it untouched; on failure the
// default is returned anyway. The top byte is masked off, so a stored 0xFF0000FF reads back as
// 0x000000FF.
COLORREF ReadColour(CQXProfileStore& store, LPCSTR lpszEntry, COLORREF clrDefault)
{
    DWORD dw = clrDefault;
    if (!store.GetProfileDword(kView, lpszEntry, &dw))
        return clrDefault;
    return (COLORREF)(dw & 0x00FFFFFF);
}

// Written as the full DWORD with no mask; ReadColour drops the top byte on the way back in.
void WriteColour(CQXProfileStore& store, LPCSTR lpszEntry, COLORREF clr)
{
    DWORD dw = clr;
    store.WriteProfileDword(kView, lpszEntry, &dw);
}

} // namespace

// The memset zeroes every field not set below, but the caller's font-face pointer is saved and
// restored so its buffer survives. That pointer must be null or point at kFontFaceBufferSize
// bytes.
void SetDefaultViewSettings(CViewSettings& s)
{
    char* pszFace = s.pszFontFace;
    memset(&s, 0, sizeof(s));
    s.pszFontFace = pszFace;
    if (pszFace)
        lstrcpynA(pszFace, "Courier New", kFontFaceBufferSize);
    s.nFontSize = 10;
    s.nTabsAsSpaces = 1;
    s.nTabWidth = 4;
    s.clrBraceBad = RGB(255, 0, 0);
    s.clrBrace = RGB(255, 0, 0);
    s.clrCaretLine = 0xEED2C1;
    s.nCaretLineAlpha = 126;
    s.nLargeIcons = 1;
    s.nTheme = THEME_DEFAULT;
}

// Starts from the defaults, so each field keeps its default unless a profile entry replaces it,
// and a damaged integer falls back through ReadInt. pTabsActive may be null, and then the tab
// state is read but dropped.
void LoadViewSettingsFromProfile(CViewSettings& s, int* pTabsActive)
{
    CQXProfileStore store;
    SetDefaultViewSettings(s);
    s.nWordWrap = ReadFlag(store, kView, "WordWrap", 0);
    s.nWhitespace = ReadFlag(store, kView, "Whitespace", 0);
    s.nLineEndings = ReadFlag(store, kView, "LineEndings", 0);
    s.nCaretLine = ReadFlag(store, kView, "CaretLine", 0);
    s.nLineNumbers = ReadFlag(store, kView, "LineNumbers", 0);
    s.nFontSize = ReadInt(store, kView, "FontSize", 10, kFontSizeMin, kFontSizeMax);
    s.nBold = ReadFlag(store, kView, "FontBold", 0);
    s.nItalic = ReadFlag(store, kView, "FontItalic", 0);
    s.nCodeFolding = ReadFlag(store, kView, "CodeFolding", 0);
    s.nBlockSelect = ReadFlag(store, kView, "BlockSelect", 0);
    s.nLargeIcons = ReadFlag(store, kView, "LargeTBIcons", 1);
    // An entry that exists but is empty would give an empty name, so it is treated like a missing
    // one.
    CString face = store.GetProfileString(kView, "FontStyle", "Courier New");
    if (face.IsEmpty())
        face = "Courier New";
    // Cut to the buffer (31 bytes), but never inside a character: a name in
    // another script is UTF-8, and half a character names no font.
    if (s.pszFontFace)
        lstrcpynA(s.pszFontFace, face, (int)BoundedTextLength(face, kFontFaceBufferSize - 1) + 1);
    s.nTabsAsSpaces = ReadFlag(store, kView, "TabAsSpaces", 1);
    s.nTabGuides = ReadFlag(store, kView, "TabGuides", 0);
    // The options page takes 1 to 999 columns.
    s.nTabWidth = ReadInt(store, kView, "TabWidth", 4, 1, 999);
    s.nMatchBracket = ReadFlag(store, kView, "MatchBracket", 0);
    s.nTheme = ReadInt(store, kView, "Theme", THEME_DEFAULT, THEME_FIRST, THEME_LAST);
    s.nRulers = ReadFlag(store, kView, "Rulers", 0);
    // Tab state comes from the general section and goes out through the pointer, not into s.
    int nTabs = ReadFlag(store, kGeneral, "MDITabsActive", 0);
    if (pTabsActive)
        *pTabsActive = nTabs;
    s.clrBraceBad = ReadColour(store, "BraceBadColour", RGB(255, 0, 0));
    s.clrBrace = ReadColour(store, "BraceHighlight", RGB(255, 0, 0));
    s.clrCaretLine = ReadColour(store, "CaretLineColour", 0xEED2C1);
    // Accepts 0 to 256 inclusive, so 256 survives a load and any value above it gives 126.
    s.nCaretLineAlpha = ReadInt(store, kView, "CaretLineTransparency", 126, 0, 256);
}

// Sets all four margins to the same value, 1500 when bMetric is true and 600 otherwise, and
// records the choice in nMetric as 1 or 0.
void ApplyLocaleMargins(CEditorSettings& e, BOOL bMetric)
{
    e.nMetric = bMetric ? 1 : 0;
    int n = bMetric ? 1500 : 600;
    e.rcMargins.left = e.rcMargins.top = e.rcMargins.right = e.rcMargins.bottom = n;
}

void LoadPrintSettingsFromProfile(CEditorSettings& e)
{
    CQXProfileStore store;
    // On or off: another number would print what Options shows unchecked.
    e.nPrintHeader = ReadInt(store, kPrint, "PrintHeader", 0, 0, 1);
    e.nPrintFooter = ReadInt(store, kPrint, "PrintFooter", 0, 0, 1);
    e.nPrintLineNumbers = ReadInt(store, kPrint, "PrintLineNumbers", 0, 0, 1);
    // Two bytes hold LOCALE_IMEASURE's single digit and its terminator. If the call fails the
    // buffer stays empty, szMeasure[0] is not '0', and the non-metric margins are used.
    char szMeasure[2] = "";
    ::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_IMEASURE, szMeasure, sizeof(szMeasure));
    // Margins always come from the locale on each load; SaveSettingsToProfile never writes them or
    // nMetric.
    ApplyLocaleMargins(e, szMeasure[0] == '0');
}

void LoadBackupSettingsFromProfile(CEditorSettings& e)
{
    CQXProfileStore store;
    e.nDeleteBackupsOnExit = ReadFlag(store, kBackup, "DeleteOnExit", 0);
    e.nBackupEnabled = ReadFlag(store, kBackup, "Enabled", 1);
    // Fewer than one copy would delete every copy a document has when it
    // opens; more than the options page offers deletes nothing.
    e.nBackupVersions = ReadInt(store, kBackup, "Versions", 1, 1, INT_MAX);
    // An absent entry gives an empty string, which the next check replaces with the default
    // folder.
    e.strBackupFolder = store.GetProfileString(kBackup, "BackupFolder", "");
    // A relative folder would be taken from wherever the program was started
    // (the copies, and what "delete all" removes, spread over the user's folders).
    if (e.strBackupFolder.IsEmpty() || !fx::IsFullPath(e.strBackupFolder))
        e.strBackupFolder = CBackupSettings::DefaultFolder();
}

void LoadOutputSettingsFromProfile(CEditorSettings& e)
{
    CQXProfileStore store;
    e.nReuseOutputWindows = ReadFlag(store, kOutput, "ReuseWindows", 1);
}

void LoadEditSettingsFromProfile(CEditorSettings& e)
{
    CQXProfileStore store;
    e.nResetUndoOnSave = ReadFlag(store, kEdit, "ResetUndoOnSave", 1);
}

void LoadGeneralSettingsFromProfile(CEditorSettings& e)
{
    CQXProfileStore store;
    e.nRememberOpenFiles = ReadFlag(store, kGeneral, "RememberOpenFiles", 1);
    // Both dictionary strings are taken as stored, empty when absent, with no check on the path.
    e.strDictionaryPath = store.GetProfileString(kGeneral, "DictionaryPath", "");
    e.strDictionary = store.GetProfileString(kGeneral, "Dictionary", "");
}

// Writes back each entry the load functions read, plus MDITabsActive from e. No value is
// range-checked here, so a bad value in s or e is stored and then caught, if at all, only by
// ReadInt on the next load.
void SaveSettingsToProfile(const CViewSettings& s, const CEditorSettings& e)
{
    CQXProfileStore store;
    store.WriteProfileInt(kView, "WordWrap", s.nWordWrap);
    store.WriteProfileInt(kView, "Whitespace", s.nWhitespace);
    store.WriteProfileInt(kView, "LineEndings", s.nLineEndings);
    store.WriteProfileInt(kView, "CaretLine", s.nCaretLine);
    store.WriteProfileInt(kView, "LineNumbers", s.nLineNumbers);
    store.WriteProfileInt(kView, "FontSize", s.nFontSize);
    store.WriteProfileInt(kView, "FontBold", s.nBold);
    store.WriteProfileInt(kView, "FontItalic", s.nItalic);
    store.WriteProfileInt(kView, "CodeFolding", s.nCodeFolding);
    store.WriteProfileInt(kView, "BlockSelect", s.nBlockSelect);
    store.WriteProfileInt(kView, "LargeTBIcons", s.nLargeIcons);
    // With no buffer the default face is written, so a later load still finds a name.
    store.WriteProfileString(kView, "FontStyle", s.pszFontFace ? s.pszFontFace : "Courier New");
    store.WriteProfileInt(kView, "TabAsSpaces", s.nTabsAsSpaces);
    store.WriteProfileInt(kView, "TabGuides", s.nTabGuides);
    store.WriteProfileInt(kView, "TabWidth", s.nTabWidth);
    store.WriteProfileInt(kView, "MatchBracket", s.nMatchBracket);
    // Colours go through WriteColour so they land in kView, the section ReadColour reads.
    WriteColour(store, "BraceBadColour", s.clrBraceBad);
    WriteColour(store, "BraceHighlight", s.clrBrace);
    WriteColour(store, "CaretLineColour", s.clrCaretLine);
    store.WriteProfileInt(kView, "CaretLineTransparency", s.nCaretLineAlpha);
    store.WriteProfileInt(kView, "Theme", s.nTheme);
    store.WriteProfileInt(kView, "Rulers", s.nRulers);

    store.WriteProfileInt(kPrint, "PrintHeader", e.nPrintHeader);
    store.WriteProfileInt(kPrint, "PrintFooter", e.nPrintFooter);
    store.WriteProfileInt(kPrint, "PrintLineNumbers", e.nPrintLineNumbers);

    store.WriteProfileInt(kBackup, "DeleteOnExit", e.nDeleteBackupsOnExit);
    store.WriteProfileInt(kBackup, "Enabled", e.nBackupEnabled);
    // Stored as held; a relative or empty folder is written out and only replaced when the backup
    // settings are next loaded.
    store.WriteProfileString(kBackup, "BackupFolder", e.strBackupFolder);
    store.WriteProfileInt(kBackup, "Versions", e.nBackupVersions);

    store.WriteProfileInt(kOutput, "ReuseWindows", e.nReuseOutputWindows);
    store.WriteProfileInt(kEdit, "ResetUndoOnSave", e.nResetUndoOnSave);

    store.WriteProfileInt(kGeneral, "RememberOpenFiles", e.nRememberOpenFiles);
    store.WriteProfileString(kGeneral, "DictionaryPath", e.strDictionaryPath);
    store.WriteProfileString(kGeneral, "Dictionary", e.strDictionary);
    // Read back by LoadViewSettingsFromProfile through pTabsActive, so the caller must copy that
    // value into e.nTabsActive for the round trip to keep it.
    store.WriteProfileInt(kGeneral, "MDITabsActive", e.nTabsActive);
}
