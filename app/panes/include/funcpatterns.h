// funcpatterns.h - the function list's language table: for each language id
// (the LEXERID of a syntax configuration, -1 when it has none) the comment
// delimiters that hide text from the scan, the search mode and the ordered
// pattern sets that recognise routine headers (see funcscan.h for the scan).
//
// Every pattern is a Scintilla regular expression searched with
// SCFIND_REGEXP | SCFIND_POSIX: "\(" and "\)" are literal parentheses, "\<"
// and "\>" word starts and ends, "\t" inside a class a tab.
#pragma once

#include <Scintilla.h>

#include <string>
#include <utility>
#include <vector>

// One way of finding a routine.
struct FunctionPattern {
    std::string strPrefix;     // text that introduces a header (may be empty)
    std::string strParameters; // what follows the name (may be empty)
    std::string strName;       // the routine name
    std::string strBlockOpen;  // token that starts the body; empty: the header alone is the entry
    std::string strBlockClose; // token that ends the body; empty: no end is searched
    std::string strRejectList; // "|"-separated tokens that, between header and block open, make it no definition
};

// A comment (or string) delimiter pair: an empty closing pattern means the
// comment runs to the end of its line.
typedef std::pair<std::string, std::string> CommentPairText;

// Rules of C and C++ that the patterns alone do not catch (flags of
// FunctionLanguage::nRules).
enum {
    // A header inside a comment range is no routine (a macro's, a word of a
    // comment such as "Copyright (C)", code commented out).
    kRuleNoCommentedHeaders = 1,
    // A comment range that runs to the end of its line runs on over lines
    // that end in a backslash (a macro's continued lines).
    kRuleContinuedLines = 2,
    // Between the ")" of a header and its block open, lines of parameter
    // declarations ending in ";" (a K&R definition) are no reject.
    kRuleKnrDeclarations = 4,
    // A header that follows the word "end" on its line is the line that
    // closes a routine ("end subroutine sub1", Fortran): no routine.
    kRuleNoEndHeaders = 8,
    // A body's braces are counted in its code only, not in its comments,
    // strings and characters ("{" in a string kept the body open past
    // the routines after it): languages that write these as C does.
    kRuleCodeBraces = 16,
    // A string's closing quote escaped with a backslash closes nothing
    // ("\"" in C, Lua and Tcl strings).
    kRuleEscapes = 32,
    // A body's braces are counted in its code only as a shell script
    // writes it: not in its comments, its quoted strings, nor escaped
    // ("sed 's/{/(/'" or "echo \"}\"" ended the body early or kept it open
    // over the functions after it).
    kRuleShellBraces = 64,
    // A header that is a bare call, a name and its "(" with no type before
    // it, is no routine when another header stands before its block open at
    // the start of a line, after a line whose code ends in ")": the body is
    // the later header's (MFC's IMPLEMENT_DYNAMIC(...) and message map
    // before a constructor, DECLARE_DYNAMIC(...) before an inline one).
    // Lines of a constructor's initializer list follow a ":" or a ",", and
    // are no headers; a routine with a type keeps its body over a line of
    // annotations ("_Requires_lock_held_(cs)", "noexcept(...)").
    kRuleLastHeaderTakesBody = 128,
};

// Everything the scan needs to know of one language.
struct FunctionLanguage {
    int nCaseFlag = 0;                         // SCFIND_MATCHCASE for case-sensitive languages, else 0
    std::string strNestingOpeners;             // "|"-separated; each one in a body asks for one more block close
    std::string strNestedDeclarations;         // "|"-separated; nested routine declarations before a block open
    std::vector<CommentPairText> commentPairs; // in search order
    std::vector<FunctionPattern> patterns;     // in search order
    int nRules = 0;                            // kRule... flags
    std::vector<std::string> reservedNames;    // words that are never a routine's name (sorted)
};

// True when a name found for the language is one of its reserved words
// (the name's word without what the name pattern lets follow it: "if ",
// "sizeof"; "operator==" is a routine).
bool IsReservedName(const FunctionLanguage& lang, const std::string& strName);

// Fills lang with the row of nLanguageId; false (and lang left empty) when
// the language has no patterns ("Language not supported").
bool BuildFunctionLanguage(int nLanguageId, FunctionLanguage& lang);

// Splits a "|"-separated token list; empty pieces are skipped.
std::vector<std::string> SplitTokenList(const std::string& list);
