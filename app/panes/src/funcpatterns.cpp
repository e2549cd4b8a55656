// funcpatterns.cpp - the function list's language table.
#include "funcpatterns.h"

#include <stddef.h>
#include <string.h>

#include <algorithm>

namespace {

// One written form of a routine's header, as six regular-expression texts. BuildFunctionLanguage
// copies them, in this field order, into a brace-initialised entry of lang.patterns, so the order
// here must stay in step with that entry's members. Several rows leave some texts as "" (id 12 has
// only prefix, parameters and name).
struct PatternText {
    const char* prefix;
    // Read right after the name in every row, for example "[ \t]*:" or "[ \t]*\(.*\)"; some rows
    // leave it "" (id 18's second and third sets, id 28's first three).
    const char* parameters;
    const char* name;
    const char* blockOpen;
    const char* blockClose;
    // Kept as one text, with "|" between alternatives in several rows ("#|;", "(;|\])"). Id 11's
    // ends in "|"; SplitTokenList would give four words for it, since it drops the empty piece
    // after the last bar.
    const char* rejectList;
};

struct PairText {
    const char* open;
    const char* close; // "": to the end of the line
};

// One row of the language table; BuildFunctionLanguage copies it whole into a FunctionLanguage.
// The three defaulted members let most rows stop after nPairs in aggregate initialisation, so they
// get no rules and no reserved words.
struct LanguageRow {
    int nId;
    // The lookup takes a row when either id equals the one asked for: ids 2 and 3 share one row,
    // and so do 4 and 6, and 8 and 19.
    int nOtherId; // a second id with the same row, or 0
    // SCFIND_MATCHCASE or 0, copied unchanged to lang.nCaseFlag; ids 11, 16, 17, 18, 25, 30 and 38
    // use 0.
    int nCaseFlag;
    // A regular expression, possibly with "|" alternatives (id 23's "\<do\>|\<if\>|\<function\>"),
    // or "" where the row gives none.
    const char* nestingOpeners;
    const char* nestedDeclarations;
    // Points into one of the kSets arrays; nSets is its length, given by Count.
    const PatternText* sets;
    int nSets;
    // May be nullptr with nPairs 0 (id 30): the copying loop then runs zero times and never reads
    // the pointer.
    const PairText* pairs;
    int nPairs;
    int nRules = 0;                        // kRule... flags
    // Need not be sorted here: BuildFunctionLanguage sorts its copy before IsReservedName searches
    // it.
    const char* const* reserved = nullptr; // words never listed
    int nReserved = 0;
};

// The element count of a built-in array, deduced from its type at compile time. Each row's counts
// therefore follow the length of its arrays, and passing a pointer in place of an array does not
// compile.
template <typename T, size_t N>
constexpr int Count(const T (&)[N])
{
    return (int)N;
}

// The patterns are kept exactly as written: they are regular expressions.
// Id 5's reject list is "#|;" (a preprocessor line or a ";" before the
// body): a declaration then never borrows the next method's body.
// Id 1. Parameters may be typed nullable or default to an array
// ("?string $s = null, array $opts = []").
const PatternText kSets1[] = {
    {R"~(function[ \t&]+)~", R"~([ \t]*\([0-9A-Za-z_\-\*#$&='/",;:<> \t()\.\[\]?]*\))~", R"~(["0-9A-Za-z_]+)~", R"~(\{)~", R"~(\})~", R"~(;)~"},
};
const PairText kPairs1[] = {{R"~(#)~", ""}, {R"~(//)~", ""}, {R"~(/\*)~", R"~(\*/)~"}};

// Ids 2 and 3. A parameter may default to a string or a character
// ("const char* s = \"x\"", "char c = ' '").
const PatternText kSets2_3[] = {
    {"", R"~([ \t]*\([:0-9A-Za-z_\-&<>/\*, \t.\[\]\(\)="']*\)[ \t]*[const]*)~", R"~(~*[0-9A-Za-z_]+[ =<>+\-\*/\[\]]*)~", R"~(\{)~", R"~(\})~", R"~([;\"])~"},
};
// A character between quotes ('"', '#', '{') is no string, preprocessor
// line or brace.
const PairText kPairs2_3[] = {{R"~(#)~", ""}, {R"~(//)~", ""}, {R"~(/\*)~", R"~(\*/)~"}, {R"~(")~", R"~(")~"},
                              {R"~(')~", R"~(')~"}};

// The keywords of C and C++ (and the compilers' own words that take
// parentheses: attributes, inline assembly, type queries): a
// statement such as "if (x) {" or "__attribute__((noreturn))" before a
// routine's header is no routine. "operator" names routines.
const char* const kReservedC[] = {
    "_Alignas", "_Alignof", "_Atomic", "_Bool", "_Complex", "_Generic", "_Imaginary", "_Noreturn", "_Pragma",
    "_Static_assert", "_Thread_local", "__alignof__", "__asm", "__asm__", "__attribute__", "__builtin_offsetof",
    "__declspec", "__extension__", "__pragma", "__typeof__", "alignas", "alignof", "and", "and_eq", "asm", "auto",
    "bitand", "bitor", "bool", "break", "case", "catch", "char", "char16_t", "char32_t", "char8_t", "class",
    "co_await", "co_return", "co_yield", "compl", "concept", "const", "const_cast", "consteval", "constexpr",
    "constinit", "continue", "decltype", "default", "defined", "delete", "do", "double", "dynamic_cast", "else",
    "enum", "explicit", "export", "extern", "false", "float", "for", "friend", "goto", "if", "inline", "int", "long",
    "mutable", "namespace", "new", "noexcept", "not", "not_eq", "nullptr", "or", "or_eq", "private", "protected",
    "public", "register", "reinterpret_cast", "requires", "restrict", "return", "short", "signed", "sizeof",
    "static", "static_assert", "static_cast", "struct", "switch", "template", "this", "thread_local", "throw",
    "true", "try", "typedef", "typeid", "typename", "typeof", "union", "unsigned", "using", "virtual", "void",
    "volatile", "wchar_t", "while", "xor", "xor_eq",
};

// Ids 4 and 6. Parameters may carry annotations, defaults and nullable
// types ("@Nullable String s", "int n = -1, string s = null, int? k",
// "string sep = \", \"", "@Named(\"id\") long id", "char c = ' '"). A
// generic method is listed with its type parameters ("Find<T>",
// "Map<K,V>"), an explicit interface member with its interface
// ("IDisposable.Dispose").
const PatternText kSets4_6[] = {
    {R"~(\<)~", R"~([ \t]*\([0-9A-Za-z_\.<>\[\], \t@=?\-"'\(\)]*\))~", R"~(~*[0-9A-Za-z_]+[<>0-9A-Za-z_,.\[\]]*)~", R"~(\{)~", R"~(\})~", R"~(;|\])~"},
};
// Only the two comment forms; unlike kPairs1, there is no "#" pair.
const PairText kPairs4_6[] = {{R"~(//)~", ""}, {R"~(/\*)~", R"~(\*/)~"}};

// Id 5.
const PatternText kSets5[] = {
    {R"~([\+-][ \t]*\([0-9A-Za-z\*& \t]+\)[ \t]*)~", R"~([ \t]*:)~", R"~([0-9A-Za-z_]+)~", R"~(\{)~", R"~(\})~", R"~(#|;)~"},
    {R"~([\+-][ \t]*\([0-9A-Za-z\*& \t]+\)[ \t]*)~", R"~([ \t]*$)~", R"~([0-9A-Za-z_]+)~", R"~(\{)~", R"~(\})~", R"~(#|;)~"},
    {R"~([\+-][ \t]*)~", R"~([ \t]*:)~", R"~([0-9A-Za-z_]+)~", R"~(\{)~", R"~(\})~", R"~(#|;)~"},
    {R"~([\+-][ \t]*)~", R"~([ \t]*$)~", R"~([0-9A-Za-z_]+)~", R"~(\{)~", R"~(\})~", R"~(#|;)~"},
};
// The same two pairs as kPairs4_6, kept as an array of its own.
const PairText kPairs5[] = {{R"~(//)~", ""}, {R"~(/\*)~", R"~(\*/)~"}};

// Id 7.
const PatternText kSets7[] = {
    {R"~(^[ \t/]*)~", R"~([ \t]+DIALOG)~", R"~([0-9A-Za-z_]+)~", R"~(\<BEGIN\>)~", R"~(\<END\>)~", ""},
    {R"~(^[ \t/]*)~", R"~([ \t]+VERSIONINFO)~", R"~([0-9A-Za-z_]+)~", R"~(\<BEGIN\>)~", R"~(\<END\>)~", ""},
    {R"~(^[ \t/]*)~", R"~([ \t]+MENU)~", R"~([0-9A-Za-z_]+)~", R"~(\<BEGIN\>)~", R"~(\<END\>)~", ""},
};
// Only the "//" and "/\*" forms, although id 7's block words are "BEGIN" and "END".
const PairText kPairs7[] = {{R"~(//)~", ""}, {R"~(/\*)~", R"~(\*/)~"}};

// Ids 8 and 19.
const PatternText kSets8_19[] = {
    {R"~(function[ \t&]+)~", R"~([ \t]*\([0-9A-Za-z_$&='",;:<> \t()]*\))~", R"~(["0-9A-Za-z_]+)~", R"~(\{)~", R"~(\})~", R"~(;)~"},
    {R"~(^[ \t]*)~", R"~([ \t]*[=:][ \t]*function[ \t]*\([0-9A-Za-z_$&=', \t]*\))~", R"~(["0-9A-Za-z_.]+)~", R"~(\{)~", R"~(\})~", R"~(;)~"},
    {R"~(^[ \t]*var[ \t]*)~", R"~([ \t]*[=:][ \t]*function[ \t]*\([0-9A-Za-z_$&=', \t]*\))~", R"~(["0-9A-Za-z_.]+)~", R"~(\{)~", R"~(\})~", R"~(;)~"},
    // A routine kept in a "let" or "const" is as much one as in a "var".
    {R"~(^[ \t]*let[ \t]+)~", R"~([ \t]*[=:][ \t]*function[ \t]*\([0-9A-Za-z_$&=', \t]*\))~", R"~(["0-9A-Za-z_.]+)~", R"~(\{)~", R"~(\})~", R"~(;)~"},
    {R"~(^[ \t]*const[ \t]+)~", R"~([ \t]*[=:][ \t]*function[ \t]*\([0-9A-Za-z_$&=', \t]*\))~", R"~(["0-9A-Za-z_.]+)~", R"~(\{)~", R"~(\})~", R"~(;)~"},
};
// The same three pairs as kPairs1 and kPairs27.
const PairText kPairs8_19[] = {{R"~(#)~", ""}, {R"~(//)~", ""}, {R"~(/\*)~", R"~(\*/)~"}};

// Id 11.
const PatternText kSets11[] = {
    {R"~(procedure[ \t]+)~", R"~([ \t]*.*;)~", R"~([0-9A-Za-z_]*\.*[0-9A-Za-z_]+)~", R"~(\<begin\>)~", R"~(\<end\>)~", R"~(function|procedure|destructor|constructor|)~"},
    {R"~(function[ \t]+)~", R"~([ \t]*.*;)~", R"~([0-9A-Za-z_]*\.*[0-9A-Za-z_]+)~", R"~(\<begin\>)~", R"~(\<end\>)~", R"~(function|procedure|destructor|constructor|)~"},
    {R"~(constructor[ \t]+)~", R"~([ \t]*.*;)~", R"~([0-9A-Za-z_]*\.*[0-9A-Za-z_]+)~", R"~(\<begin\>)~", R"~(\<end\>)~", R"~(function|procedure|destructor|constructor|)~"},
    {R"~(destructor[ \t]+)~", R"~([ \t]*.*;)~", R"~([0-9A-Za-z_]*\.*[0-9A-Za-z_]+)~", R"~(\<begin\>)~", R"~(\<end\>)~", R"~(function|procedure|destructor|constructor|)~"},
};
// The brace pair is written as plain "{" and "}", while "\(\*" escapes both of its characters.
// Kept apart from the block words "begin" and "end" of kSets11.
const PairText kPairs11[] = {{R"~(//)~", ""}, {R"~(')~", R"~(')~"}, {R"~({)~", R"~(})~"}, {R"~(\(\*)~", R"~(\*\))~"}};

// Id 12.
const PatternText kSets12[] = {
    {R"~(^[ \t]*:)~", R"~($)~", R"~([0-9A-Za-z_]+)~", "", "", ""},
};
// "::" opens a stretch to the end of the line; a header for id 12 itself begins with ":" after
// blanks.
const PairText kPairs12[] = {{R"~(::)~", ""}};

// Id 13.
const PatternText kSets13[] = {
    {R"~(^[ \t;]*[\["]+)~", R"~([\]"]+[ \t]*$)~", R"~([0-9A-Za-z_.; \(\)-]+)~", "", "", ""},
};
// The opener carries its own "^": only a ";" that comes first on its line, after blanks, opens the
// stretch.
const PairText kPairs13[] = {{R"~(^[ \t]*;)~", ""}};

// Id 16.
const PatternText kSets16[] = {
    {R"~(\<function[ \t]+)~", R"~([ \t]*\(.*\))~", R"~([0-9A-Za-z_]+)~", "", R"~(\<end[ \t]+function\>)~", ""},
    {R"~(\<sub[ \t]+)~", R"~([ \t]*\(.*\))~", R"~([0-9A-Za-z_]+)~", "", R"~(\<end[ \t]+sub\>)~", ""},
};
// A single quote opens a stretch to the end of the line, not a quoted string.
const PairText kPairs16[] = {{R"~(')~", ""}, {R"~(//)~", ""}};

// Id 17.
const PatternText kSets17[] = {
    {R"~(^[ \t]*create[ \t]+function[ \t]+)~", R"~([ \t]*\(.*\))~", R"~([0-9A-Za-z_]+[\.[0-9A-Za-z_]*)~", R"~(\<AS\>)~", R"~(\<GO\>)~", R"~(;)~"},
    {R"~(^[ \t]*create[ \t]+procedure[ \t]+)~", "", R"~([0-9A-Za-z_]+[\.[0-9A-Za-z_]*)~", R"~(\<AS\>)~", R"~(\<GO\>)~", R"~(;)~"},
    {R"~(^[ \t]*function[ \t]+)~", R"~([ \t]*\(.*\))~", R"~([0-9A-Za-z_]+[\.[0-9A-Za-z_]*)~", R"~(\<IS\>)~", R"~(\<END\>)~", R"~(;)~"},
    {R"~(^[ \t]*proc[edur]*[ \t]+)~", R"~([ \t]*\(.*\))~", R"~([0-9A-Za-z_]+[\.[0-9A-Za-z_]*)~", R"~(\<IS\>)~", R"~(\<END\>)~", R"~(;)~"},
};
const PairText kPairs17[] = {{R"~(--)~", ""}, {R"~(/\*)~", R"~(\*/)~"}};

// Id 18.
const PatternText kSets18[] = {
    {R"~(sub[ \t]+)~", R"~([ \t]*\(.*\))~", R"~([0-9A-Za-z_]+)~", "", R"~(\<end[ \t]+sub\>)~", ""},
    {R"~(sub[ \t]+)~", "", R"~([0-9A-Za-z_]+)~", "", R"~(\<end[ \t]+sub\>)~", ""},
    {R"~(function[ \t]+)~", "", R"~([0-9A-Za-z_]+)~", "", R"~(\<end[ \t]+function\>)~", ""},
};
// As in kPairs16, a single quote runs to the end of the line, with no "//" form.
const PairText kPairs18[] = {{R"~(')~", ""}};

// Id 21. A routine's name may name its package ("sub Pkg::Sub::name").
const PatternText kSets21[] = {
    {R"~(\<sub[ \t]+)~", R"~(\>)~", R"~([0-9A-Za-z_]+[0-9A-Za-z_:]*)~", R"~(\{)~", R"~(\})~", ""},
};
// One pair; id 21's patterns have no block open text of their own beyond "\{".
const PairText kPairs21[] = {{R"~(#)~", ""}};

// Id 22. A return annotation may stand between ")" and ":"
// ("def f(x) -> Dict[str, int]:").
const PatternText kSets22[] = {
    {R"~(def[ \t]+)~", R"~([ \t]*\(.*\)[ \t]*[-> \t0-9A-Za-z_.,'"\[\]]*:)~", R"~([0-9A-Za-z_]+)~", "", "", ""},
};
// "#" runs to the end of the line; id 22's sets give no block texts, so this pair is all the table
// holds for it beyond the header.
const PairText kPairs22[] = {{R"~(#)~", ""}};

// Id 23. A routine local to its chunk ("local function name(...)") is
// written as often as a global one.
const PatternText kSets23[] = {
    {R"~(^[- \t]*function[ \t]+)~", R"~([ \t]*\([0-9A-Za-z_,. \t]*\))~", R"~([0-9A-Za-z_:.]+)~", "", R"~(\<end\>)~", ""},
    {R"~(^[- \t]*)~", R"~([ \t]*=[ \t]*function[ \t]*\([0-9A-Za-z_, \t]*\))~", R"~([0-9A-Za-z_:.]+)~", "", R"~(\<end\>)~", ""},
    {R"~(^[ \t]*local[ \t]+function[ \t]+)~", R"~([ \t]*\([0-9A-Za-z_,. \t]*\))~", R"~([0-9A-Za-z_]+)~", "", R"~(\<end\>)~", ""},
};
// "--" comes before "--\[\[", and both openers share the prefix "--"; BuildFunctionLanguage keeps
// this order in lang.commentPairs.
const PairText kPairs23[] = {{R"~(")~", R"~(")~"}, {R"~(')~", R"~(')~"}, {R"~(--)~", ""}, {R"~(--\[\[)~", R"~(\]\])~"}};

// Id 25.
const PatternText kSets25[] = {
    {R"~([ \t]*subroutine[ \t]*)~", R"~([ \t]*\(.*\))~", R"~([0-9A-Za-z_]+)~", "", R"~(^[ \t]*end)~", ""},
    {R"~([ \t]*subroutine[ \t]*)~", R"~([ \t]*\(.*\))~", R"~([0-9A-Za-z_]+)~", "", R"~(^[ \t]*end[ \t]*subroutine)~", ""},
    {R"~([ \t]*function[ \t]*)~", R"~([ \t]*\(.*\))~", R"~([0-9A-Za-z_]+)~", "", R"~(^[ \t]*end)~", ""},
    {R"~([ \t]*function[ \t]*)~", R"~([ \t]*\(.*\))~", R"~([0-9A-Za-z_]+)~", "", R"~(^[ \t]*end[ \t]*function)~", ""},
    {R"~([ \t]*program[ \t]*)~", R"~([ \t]*\(.*\))~", R"~([0-9A-Za-z_]+)~", "", R"~(^[ \t]*end)~", ""},
    {R"~([ \t]*program[ \t]*)~", R"~([ \t]*\(.*\))~", R"~([0-9A-Za-z_]+)~", "", R"~(^[ \t]*end[ \t]*program)~", ""},
    {R"~([ \t]*subroutine[ \t]*)~", "", R"~([0-9A-Za-z_]+)~", "", R"~(^[ \t]*end)~", ""},
    {R"~([ \t]*subroutine[ \t]*)~", "", R"~([0-9A-Za-z_]+)~", "", R"~(^[ \t]*end[ \t]*subroutine)~", ""},
    {R"~([ \t]*function[ \t]*)~", "", R"~([0-9A-Za-z_]+)~", "", R"~(^[ \t]*end)~", ""},
    {R"~([ \t]*function[ \t]*)~", "", R"~([0-9A-Za-z_]+)~", "", R"~(^[ \t]*end[ \t]*function)~", ""},
    {R"~([ \t]*program[ \t]*)~", "", R"~([0-9A-Za-z_]+)~", "", R"~(^[ \t]*end)~", ""},
    {R"~([ \t]*program[ \t]*)~", "", R"~([0-9A-Za-z_]+)~", "", R"~(^[ \t]*end[ \t]*program)~", ""},
};
// The opener is anchored: "C" counts only as the first character of a line.
const PairText kPairs25[] = {{R"~(^C)~", ""}};

// Id 26. A function's name may touch its "()", as in "setup() {" and
// "function setup() {", the way most scripts write them.
const PatternText kSets26[] = {
    {R"~(^[ \t]*function[ \t]+)~", R"~([() \t]+)~", R"~([0-9A-Za-z_]+)~", R"~(\{)~", R"~(\})~", ""},
    {R"~(^[ \t]*)~", R"~([ \t]*\([ \t]*\))~", R"~([0-9A-Za-z_]+)~", R"~(\{)~", R"~(\})~", ""},
};
// "#" to the end of the line; id 26 also has kRuleShellBraces in its row.
const PairText kPairs26[] = {{R"~(#)~", ""}};

// Id 27.
const PatternText kSets27[] = {
    {R"~(function[ \t&]+)~", R"~([ \t]*\([0-9A-Za-z_:, \t]*\))~", R"~(["0-9A-Za-z_]+)~", R"~(\{)~", R"~(\})~", R"~(;)~"},
};
// The same three pairs as kPairs1.
const PairText kPairs27[] = {{R"~(#)~", ""}, {R"~(//)~", ""}, {R"~(/\*)~", R"~(\*/)~"}};

// Id 28.
const PatternText kSets28[] = {
    {R"~(^Function\>.*[ \t]+)~", "", R"~([-.0-9A-Za-z_]+$)~", "", R"~(\<FunctionEnd\>)~", ""},
    {R"~(^Section\>.*[ \t]+)~", "", R"~([-.0-9A-Za-z_]+$)~", "", R"~(\<SectionEnd\>)~", ""},
    {R"~(^SubSection\>.*[ \t]+)~", "", R"~([-.0-9A-Za-z_]+$)~", "", R"~(\<SubSectionEnd\>)~", ""},
    {R"~(^Function\>[ \t]*\")~", R"~(\"$)~", R"~([-.0-9A-Za-z_ ]+)~", "", R"~(\<FunctionEnd\>)~", ""},
    {R"~(^Section\>[ \t]*\")~", R"~(\"$)~", R"~([-.0-9A-Za-z_ ]+)~", "", R"~(\<SectionEnd\>)~", ""},
    {R"~(^SubSection\>[ \t]*\")~", R"~(\"$)~", R"~([-.0-9A-Za-z_ ]+)~", "", R"~(\<SubSectionEnd\>)~", ""},
};
// "#" and ";" run to the end of the line; a double quote runs until the next double quote.
const PairText kPairs28[] = {{R"~(#)~", ""}, {R"~(;)~", ""}, {R"~(")~", R"~(")~"}};

// Id 29.
const PatternText kSets29[] = {
    {R"~(^[ \t]*proc[ \t]+)~", R"~([ \t]+\{[0-9A-Za-z_\-$&='/" \t\{\}]+\})~", R"~([0-9A-Za-z_\-+&|]+)~", R"~(\{)~", R"~(\})~", R"~(:)~"},
    {R"~(^[ \t]*proc[ \t]+)~", R"~([ \t]+[0-9A-Za-z_\-+$&='/" \t]*)~", R"~([0-9A-Za-z_\-+&|]+)~", R"~(\{)~", R"~(\})~", R"~(:)~"},
    {R"~(^[ \t]*proc[ \t]+[0-9A-Za-z_\-+&|]+[ \t]*::[ \t]*)~", R"~([ \t]+\{[0-9A-Za-z_\-$&='/" \t\{\}]+\})~", R"~([0-9A-Za-z_\-+&|]+)~", R"~(\{)~", R"~(\})~", R"~(:)~"},
    {R"~(^[ \t]*proc[ \t]+[0-9A-Za-z_\-+&|]+[ \t]*::[ \t]*)~", R"~([ \t]+[0-9A-Za-z_\-+$&='/" \t]*)~", R"~([0-9A-Za-z_\-+&|]+)~", R"~(\{)~", R"~(\})~", R"~(:)~"},
};
// "#" runs to the end of the line; a double quote runs until the next one.
const PairText kPairs29[] = {{R"~(#)~", ""}, {R"~(")~", R"~(")~"}};

// Id 30.
const PatternText kSets30[] = {
    {R"~([ \t]*defun[ \t]*)~", "", R"~([0-9A-Za-z_\-:]+)~", "", "", ""},
};

// Id 32.
const PatternText kSets32[] = {
    {R"~(^)~", R"~([ \t]*:)~", R"~([0-9A-Za-z_]+)~", "", "", ""},
};
// ";" runs to the end of the line.
const PairText kPairs32[] = {{R"~(;)~", ""}};

// Id 38.
const PatternText kSets38[] = {
    {R"~(^[ \t]*)~", R"~([ \t]*[:\(]+[.,0-9A-Za-z_ \t()]+$)~", R"~([0-9A-Za-z_]+)~", R"~(\<port[ \t]+map\>)~", R"~(\)[ \t]*;)~", R"~(\<END\>.*;)~"},
    {R"~(^[ \t]*)~", R"~([ \t]*[:\(]+[.,0-9A-Za-z_ \t()]+$)~", R"~([0-9A-Za-z_]+)~", R"~(\<BEGIN\>)~", R"~(\<END\>.*;)~", R"~(^[ \t]*\)[ \t]*;)~"},
    {R"~(ENTITY[ \t]+)~", R"~([ \t]+IS)~", R"~([0-9A-Za-z_]+)~", "", R"~(\<END\>.*;)~", ""},
    {R"~(function[ \t]+)~", R"~([ \t]*\([0-9A-Za-z_,;: \t()]*\))~", R"~([a-zA-Z0-9_"\+-\*/]+)~", R"~(\<BEGIN\>)~", R"~(\<END\>.*;)~", ""},
    {R"~(procedure[ \t]+)~", R"~([ \t]*\([0-9A-Za-z_,;: \t()]*\))~", R"~([a-zA-Z0-9_"\+-\*/]+)~", R"~(\<BEGIN\>)~", R"~(\<END\>.*;)~", ""},
};
// "--" runs to the end of the line; id 38's row also gives nested declarations
// ("\<FUNCTION\>|\<PROCEDURE\>").
const PairText kPairs38[] = {{R"~(--)~", ""}};

// Searched from the top by BuildFunctionLanguage, and the first row whose nId or nOtherId equals
// the id wins, so each id appears in one row only. For example, id 3 finds the {2, 3, ...} row
// through nOtherId and gets kSets2_3, five pairs, six rules and kReservedC. Only that row gives
// reserved words.
const LanguageRow kRows[] = {
    {1, 0, SCFIND_MATCHCASE, R"~(\{)~", "", kSets1, Count(kSets1), kPairs1, Count(kPairs1), kRuleCodeBraces},
    {2, 3, SCFIND_MATCHCASE, R"~(\{)~", "", kSets2_3, Count(kSets2_3), kPairs2_3, Count(kPairs2_3),
     kRuleNoCommentedHeaders | kRuleContinuedLines | kRuleKnrDeclarations | kRuleCodeBraces | kRuleEscapes |
         kRuleLastHeaderTakesBody,
     kReservedC,
     Count(kReservedC)},
    {4, 6, SCFIND_MATCHCASE, R"~(\{)~", "", kSets4_6, Count(kSets4_6), kPairs4_6, Count(kPairs4_6), kRuleCodeBraces},
    {5, 0, SCFIND_MATCHCASE, R"~(\{)~", "", kSets5, Count(kSets5), kPairs5, Count(kPairs5), kRuleCodeBraces},
    {7, 0, SCFIND_MATCHCASE, R"~(\<BEGIN\>)~", "", kSets7, Count(kSets7), kPairs7, Count(kPairs7)},
    {8, 19, SCFIND_MATCHCASE, R"~(\{)~", "", kSets8_19, Count(kSets8_19), kPairs8_19, Count(kPairs8_19), kRuleCodeBraces},
    {11, 0, 0, R"~(\<begin\>)~", "", kSets11, Count(kSets11), kPairs11, Count(kPairs11)},
    {12, 0, SCFIND_MATCHCASE, "", "", kSets12, Count(kSets12), kPairs12, Count(kPairs12)},
    {13, 0, SCFIND_MATCHCASE, "", "", kSets13, Count(kSets13), kPairs13, Count(kPairs13)},
    {16, 0, 0, "", "", kSets16, Count(kSets16), kPairs16, Count(kPairs16)},
    {17, 0, 0, "", "", kSets17, Count(kSets17), kPairs17, Count(kPairs17)},
    {18, 0, 0, "", "", kSets18, Count(kSets18), kPairs18, Count(kPairs18)},
    {21, 0, SCFIND_MATCHCASE, R"~(\{)~", "", kSets21, Count(kSets21), kPairs21, Count(kPairs21)},
    {22, 0, SCFIND_MATCHCASE, "", "", kSets22, Count(kSets22), kPairs22, Count(kPairs22)},
    {23, 0, SCFIND_MATCHCASE, R"~(\<do\>|\<if\>|\<function\>)~", "", kSets23, Count(kSets23), kPairs23, Count(kPairs23),
     kRuleEscapes},
    {25, 0, 0, "", "", kSets25, Count(kSets25), kPairs25, Count(kPairs25), kRuleNoEndHeaders},
    {26, 0, SCFIND_MATCHCASE, R"~(\{)~", "", kSets26, Count(kSets26), kPairs26, Count(kPairs26), kRuleShellBraces},
    {27, 0, SCFIND_MATCHCASE, R"~(\{)~", "", kSets27, Count(kSets27), kPairs27, Count(kPairs27), kRuleCodeBraces},
    {28, 0, SCFIND_MATCHCASE, "", "", kSets28, Count(kSets28), kPairs28, Count(kPairs28)},
    {29, 0, SCFIND_MATCHCASE, R"~(\{>)~", "", kSets29, Count(kSets29), kPairs29, Count(kPairs29), kRuleEscapes},
    {30, 0, 0, "", "", kSets30, Count(kSets30), nullptr, 0},
    {32, 0, SCFIND_MATCHCASE, "", "", kSets32, Count(kSets32), kPairs32, Count(kPairs32)},
    {38, 0, 0, R"~(\<IF\>|\<COMPONENT\>|\<LOOP\>|\<CASE\>|\<BEGIN\>)~", R"~(\<FUNCTION\>|\<PROCEDURE\>)~", kSets38, Count(kSets38), kPairs38, Count(kPairs38)},
};

} // namespace

// Splits a "|"-separated list and drops empty pieces. Trace for "a||b|": "a" is taken; the piece
// between the two bars is empty and skipped; "b" is taken; the empty piece after the last bar is
// skipped. The result is {"a", "b"}. An empty list gives an empty vector.
std::vector<std::string> SplitTokenList(const std::string& list)
{
    std::vector<std::string> tokens;
    size_t start = 0;
    // "<=" lets the piece after the last bar be read: find returns npos there, bar becomes size,
    // and start then passes size and ends the loop.
    while (start <= list.size()) {
        size_t bar = list.find('|', start);
        if (bar == std::string::npos)
            bar = list.size();
        // Skips the empty piece between two adjacent bars, or before the first bar or after the
        // last one.
        if (bar > start)
            tokens.push_back(list.substr(start, bar - start));
        start = bar + 1;
    }
    return tokens;
}

// Whether a listed name is one of the language's reserved words. Only the row shared by ids 2 and
// 3 supplies any; every other language returns false at once.
bool IsReservedName(const FunctionLanguage& lang, const std::string& strName)
{
    if (lang.reservedNames.empty())
        return false;
    // The word: what follows it in a name ("if (" gives "if ") goes.
    size_t nEnd = strName.size();
    while (nEnd > 0 && strchr(" \t=<>+-*/[]", strName[nEnd - 1]) != nullptr)
        nEnd--;
    const std::string word = strName.substr(0, nEnd);
    // binary_search needs the default std::string order, which the std::sort in
    // BuildFunctionLanguage gives.
    return std::binary_search(lang.reservedNames.begin(), lang.reservedNames.end(), word);
}

// Fills lang from the first row that matches nLanguageId. Because lang is reset first, a false
// return leaves it a default-built FunctionLanguage, not a mix of old and new fields.
bool BuildFunctionLanguage(int nLanguageId, FunctionLanguage& lang)
{
    lang = FunctionLanguage();
    for (const LanguageRow& row : kRows) {
        // The nOtherId == 0 test stops an id of 0 from matching a row by its empty second id; no
        // row has nId 0, so id 0 returns false.
        if (row.nId != nLanguageId && (row.nOtherId == 0 || row.nOtherId != nLanguageId))
            continue;
        lang.nCaseFlag = row.nCaseFlag;
        lang.strNestingOpeners = row.nestingOpeners;
        lang.strNestedDeclarations = row.nestedDeclarations;
        // Pairs are pushed in table order.
        for (int i = 0; i < row.nPairs; i++)
            lang.commentPairs.push_back(CommentPairText(row.pairs[i].open, row.pairs[i].close));
        for (int i = 0; i < row.nSets; i++) {
            const PatternText& s = row.sets[i];
            // Brace-initialised in PatternText's field order, so a reordered struct would silently
            // swap texts.
            lang.patterns.push_back({s.prefix, s.parameters, s.name, s.blockOpen, s.blockClose, s.rejectList});
        }
        lang.nRules = row.nRules;
        // For rows without reserved words this is the empty range [nullptr, nullptr), which leaves
        // the vector empty.
        lang.reservedNames.assign(row.reserved, row.reserved + row.nReserved);
        // Sorted once here so that IsReservedName can use binary_search; the table's own order
        // does not matter.
        std::sort(lang.reservedNames.begin(), lang.reservedNames.end());
        return true;
    }
    return false;
}
