// tidyoptions.h - the options of HTML Tidy as the Tidy option pages show
// them, read from and written to an option file, without any window.
//
// Tidy 5 has twelve option categories; the pages show five: "Markup" (the
// five markup categories), "Diagnostics", "Pretty Print", "Encoding" and
// "Miscellaneous" (document I/O, file I/O and display). Internal options are
// not listed. The option "doctype-mode" is never listed: "doctype" shows its
// value and saves into "doctype".
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "fx/string.h"

enum TidyPageCategory {
    TIDY_PAGE_MARKUP = 0,
    TIDY_PAGE_DIAGNOSTICS = 1,
    TIDY_PAGE_PRETTY_PRINT = 2,
    TIDY_PAGE_ENCODING = 3,
    TIDY_PAGE_MISCELLANEOUS = 4,
    TIDY_PAGE_UNLISTED = -1
};

// The caption of a page category ("No Category" for any other number).
LPCSTR GetTidyCategoryCaption(int nCategory);
// The page category of one of Tidy's categories (TidyConfigCategory).
int MapTidyCategory(int nTidyCategory);

enum TidyOptionKind {
    TIDY_OPTION_STRING = 0,
    TIDY_OPTION_INTEGER = 1,
    TIDY_OPTION_BOOLEAN = 2
};

struct CTidyOptionInfo {
    int nId; // Tidy's id in this build
    CString name;
    int nKind;                  // TidyOptionKind
    int nCategory;              // TidyPageCategory
    std::vector<CString> picks; // the pick list, empty when free
    CString value;              // current value as text
    long nValue;                // current integer
    BOOL bValue;                // current boolean
    CString doc;                // documentation text, as plain text
};

// Tidy's documentation of an option as plain text: "<br/>" a line break,
// other tags dropped, the five XML entities decoded.
CString TidyDocToPlainText(LPCSTR lpszDoc);

// The listed options with the values of an option file (a missing or
// unreadable file gives Tidy's defaults), in Tidy's order. A text value
// beyond ASCII is taken from the file's bytes as they are.
std::vector<CTidyOptionInfo> ReadTidyOptions(LPCSTR lpszFile);

// Whether an existing option file is one Tidy can read: text without zero
// bytes once a byte-order mark is taken into account (UTF-16 without its
// mark, or a binary file, is not) and whose every line Tidy takes (a value
// none of the option's, or a name Tidy does not know, it does not). TRUE
// for a file that does not exist. FALSE with the reason in strError.
BOOL IsTidyOptionFileReadable(LPCSTR lpszFile, CString& strError);
// The first half of that: whether an existing option file can be read and
// is text (no zero bytes once a byte-order mark is taken into account).
// TRUE for a file that does not exist. FALSE with the reason in strError.
BOOL IsTidyOptionFileText(LPCSTR lpszFile, CString& strError);

// Writes an option file from name = value pairs (values as the pages show
// them; "doctype" takes the doctype text or mode). Values are kept byte for
// byte (letters beyond ASCII included); one that is not UTF-8 text, or a
// number or tag list past the bounds below, is refused. The file is written
// through the safe writer: replaced whole or not at all, and never when it
// is read-only. FALSE with the reason in strError when a value is refused or
// the file could not be written.
BOOL WriteTidyOptions(LPCSTR lpszFile, const std::vector<std::pair<CString, CString>>& values, CString& strError);

// The bounds of what an option file may ask of a run (an indent of millions
// of spaces, or tens of thousands of declared tags, would have every run
// take minutes): at most TIDY_DECLARED_TAGS_MAX tags declared in all, counted
// in the file before Tidy reads it (Tidy's reading of them is what is slow),
// and each number option within its range, checked on options just loaded.
// FALSE with the reason in strError for the first one past them.
enum { TIDY_DECLARED_TAGS_MAX = 1000 };
BOOL CheckTidyFileBounds(LPCSTR lpszFile, CString& strError);
// A number option's text as typed on a page: a whole number (blanks around
// it allowed) within the option's range. FALSE with the reason in strError.
BOOL CheckTidyNumberText(LPCSTR lpszOption, LPCSTR lpszText, CString& strError);
struct _TidyDoc; // tidy.h's handle of a document, as tidy.h declares it
typedef const struct _TidyDoc* TidyDoc;
BOOL CheckTidyOptionBounds(TidyDoc doc, CString& strError);

// Loads an option file into a Tidy document as Tidy's own loader does; a
// file saved with a byte-order mark (UTF-8, or UTF-16 as Notepad's
// "Unicode") is read as its text, the mark left out. Tidy's result for the
// file (below 0 when it could not be read).
int LoadTidyOptionFile(TidyDoc doc, LPCSTR lpszFile);
