// The function list's language table and scan over the real Scintilla
// component: one small source per language row, the edge cases of comments,
// parameter lists, bodies and nesting, the component's search behaviour the
// scan relies on, and the remembering scan held equal to the plain one.
#include "scitest.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <qmtest/files.h>
#include <qmtest/walllimit.h>

#include "funcmatch.h"
#include "funcpatterns.h"
#include "funcscan.h"
#include "funcscantest.h"

namespace {

std::string Describe(const std::vector<CommentRange>& ranges)
{
    std::string s;
    for (const CommentRange& r : ranges)
        s += "[" + std::to_string(r.nStart) + "," + std::to_string(r.nEnd) + "] ";
    return s;
}

std::string Describe(const std::vector<std::pair<std::string, Sci_Position>>& list)
{
    std::string s;
    for (const auto& f : list)
        s += f.first + "@" + std::to_string(f.second) + " ";
    return s;
}

class ScanTest : public HiddenEditorTest {
protected:
    // Names and lines of entries, in order.
    typedef std::vector<std::pair<std::string, Sci_Position>> Listing;

    static Listing Listed(const CFunctionEntries& entries)
    {
        Listing out;
        for (const FunctionEntry& e : entries)
            out.push_back({e.strName, e.nLine});
        return out;
    }

    // Top-level names and lines of a scan of text with language id.
    Listing ScanText(int id, const std::string& text, bool bPlain = false)
    {
        Load(text);
        CFunctionScan scan(editor);
        scan.SetPlainSearch(bPlain);
        EXPECT_TRUE(scan.SetLanguage(id)) << "id " << id;
        EXPECT_TRUE(scan.Run());
        return Listed(scan.GetTopLevelEntries());
    }

    // The scan lists what is expected, and the plain scan lists the same.
    void ExpectListing(int id, const std::string& text, const Listing& expected)
    {
        Listing got = ScanText(id, text);
        EXPECT_EQ(expected, got) << "found: " << Describe(got) << " expected: " << Describe(expected);
        EXPECT_EQ(got, ScanText(id, text, true)) << "the plain scan differs";
    }

    std::vector<CommentRange> Comments(int id, const std::string& text)
    {
        Load(text);
        CFunctionScan scan(editor);
        scan.SetLanguage(id);
        scan.Run();
        return scan.GetCommentRanges().GetRanges();
    }
};

// --- the component's search, as the scan uses it -------------------------------------

TEST_F(ScanTest, TheComponentsTargetSearchBehavesAsTheScanAssumes)
{
    const int flags = SCFIND_REGEXP | SCFIND_POSIX | SCFIND_WHOLEWORD;
    editor.SetSearchFlags(flags);

    // A failed search leaves the target where it was.
    Load("alpha beta gamma");
    EXPECT_EQ(-1, editor.SearchRange("zeta", 4, 2, 9));
    EXPECT_EQ(2, editor.GetTargetStart());
    EXPECT_EQ(9, editor.GetTargetEnd());

    // The whole-word flag does nothing for regular expressions.
    Load("foobar");
    EXPECT_EQ(0, editor.SearchRange("foo", 3, 0, 6));
    EXPECT_EQ(3, editor.GetTargetEnd());

    // With POSIX groups "\(" is a literal parenthesis.
    Load("call f(x)");
    EXPECT_EQ(5, editor.SearchRange("f\\(", 3, 0, 9));
    EXPECT_EQ(7, editor.GetTargetEnd());

    // "\t" inside a class is a tab.
    Load("a\tb atb");
    EXPECT_EQ(0, editor.SearchRange("a[\\t]b", 6, 0, 7));
    EXPECT_EQ(-1, editor.SearchRange("t[\\t]b", 6, 0, 7));

    // A match never spans lines: the remembering scan searches a line at a time.
    Load("a\nb");
    EXPECT_EQ(-1, editor.SearchRange("a[^x]*b", 7, 0, 3));

    // A pattern anchored at the line start, searched from inside a line,
    // skips that line.
    Load("xab\nab");
    EXPECT_EQ(4, editor.SearchRange("^ab", 3, 1, 6));
}

// --- the language table ------------------------------------------------------------------

TEST(FunctionPatterns, LanguagesWithoutARowAreNotSupported)
{
    for (int id : {0, -1, 9, 10, 14, 15, 20, 24, 31, 33, 34, 35, 36, 37, 39, 100}) {
        FunctionLanguage lang;
        lang.patterns.push_back(FunctionPattern());
        EXPECT_FALSE(BuildFunctionLanguage(id, lang)) << id;
        EXPECT_TRUE(lang.patterns.empty()) << id;
        EXPECT_TRUE(lang.commentPairs.empty()) << id;
    }
    for (int id : {1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 16, 17, 18, 19, 21, 22, 23, 25, 26, 27, 28, 29, 30, 32, 38}) {
        FunctionLanguage lang;
        EXPECT_TRUE(BuildFunctionLanguage(id, lang)) << id;
        EXPECT_FALSE(lang.patterns.empty()) << id;
    }
}

TEST(FunctionPatterns, IdsThatShareARowBuildTheSameTable)
{
    auto same = [](int a, int b) {
        FunctionLanguage la, lb;
        BuildFunctionLanguage(a, la);
        BuildFunctionLanguage(b, lb);
        EXPECT_EQ(la.nCaseFlag, lb.nCaseFlag);
        EXPECT_EQ(la.strNestingOpeners, lb.strNestingOpeners);
        EXPECT_EQ(la.commentPairs, lb.commentPairs);
        ASSERT_EQ(la.patterns.size(), lb.patterns.size());
        for (size_t i = 0; i < la.patterns.size(); i++) {
            EXPECT_EQ(la.patterns[i].strPrefix, lb.patterns[i].strPrefix);
            EXPECT_EQ(la.patterns[i].strParameters, lb.patterns[i].strParameters);
            EXPECT_EQ(la.patterns[i].strName, lb.patterns[i].strName);
            EXPECT_EQ(la.patterns[i].strRejectList, lb.patterns[i].strRejectList);
        }
    };
    same(2, 3);
    same(4, 6);
    same(8, 19);
}

TEST(FunctionPatterns, RowsKeepTheirModesAndTokens)
{
    FunctionLanguage lang;
    BuildFunctionLanguage(2, lang);
    EXPECT_EQ(SCFIND_MATCHCASE, lang.nCaseFlag);
    // The table's four pairs, and a character's quotes.
    ASSERT_EQ(5u, lang.commentPairs.size());
    EXPECT_EQ("'", lang.commentPairs[4].first);
    EXPECT_EQ("/\\*", lang.commentPairs[2].first);
    EXPECT_EQ("\\*/", lang.commentPairs[2].second);
    EXPECT_EQ("[;\\\"]", lang.patterns[0].strRejectList);

    BuildFunctionLanguage(11, lang);
    EXPECT_EQ(0, lang.nCaseFlag);
    // The trailing "|" gives no empty token.
    EXPECT_EQ((std::vector<std::string>{"function", "procedure", "destructor", "constructor"}),
              SplitTokenList(lang.patterns[0].strRejectList));

    // Tcl's nesting opener is not its block open.
    BuildFunctionLanguage(29, lang);
    EXPECT_EQ("\\{>", lang.strNestingOpeners);
    EXPECT_EQ("\\{", lang.patterns[0].strBlockOpen);

    // Objective-C rejects a preprocessor line or a ";" before the body.
    BuildFunctionLanguage(5, lang);
    ASSERT_EQ(4u, lang.patterns.size());
    for (const FunctionPattern& set : lang.patterns)
        EXPECT_EQ((std::vector<std::string>{"#", ";"}), SplitTokenList(set.strRejectList));

    BuildFunctionLanguage(38, lang);
    EXPECT_EQ("\\<FUNCTION\\>|\\<PROCEDURE\\>", lang.strNestedDeclarations);
    BuildFunctionLanguage(30, lang);
    EXPECT_TRUE(lang.commentPairs.empty());

    EXPECT_TRUE(SplitTokenList("").empty());
    EXPECT_TRUE(SplitTokenList("||").empty());
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), SplitTokenList("|a||b|"));
}

// --- one source per row ---------------------------------------------------------------------

struct RowCase {
    std::vector<int> ids;
    const char* text;
    std::vector<std::pair<std::string, Sci_Position>> expected; // name, line
};

const RowCase kRowCases[] = {
    {{1},
     "<?php\nfunction hello($a, $b) {\n  return $a;\n}\nfunction &ref() {\n}\n",
     {{"hello", 1}, {"ref", 4}}},
    {{2, 3},
     "#include <stdio.h>\nint add(int a, int b)\n{\n    return a + b;\n}\nstatic void Widget::draw() const {\n}\n"
     "int proto(int x);\n",
     {{"add", 1}, {"draw", 5}}},
    {{4, 6},
     "public class Foo {\n    public int bar(int x) {\n        return x;\n    }\n    void baz() { }\n}\n",
     {{"bar", 1}, {"baz", 4}}},
    {{5},
     "@interface Foo\n- (void)doThing:(int)x;\n- (void)other:(int)y;\n@end\n@implementation Foo\n"
     "- (void)doThing:(int)x {\n}\n- (void)other:(int)y {\n}\n+ (id)make\n{\n}\n@end\n",
     {{"doThing", 5}, {"other", 7}, {"make", 9}}},
    {{7},
     "IDD_ABOUT DIALOG 0, 0, 100, 50\nBEGIN\n    LTEXT \"x\", -1, 0, 0, 10, 10\nEND\n1 VERSIONINFO\nBEGIN\n"
     "    BLOCK \"StringFileInfo\"\n    BEGIN\n    END\nEND\nIDR_MAIN MENU\nBEGIN\n    POPUP \"&File\"\n    BEGIN\n"
     "        MENUITEM \"E&xit\", 100\n    END\nEND\n",
     {{"IDD_ABOUT", 0}, {"1", 4}, {"IDR_MAIN", 10}}},
    {{8, 19},
     "function alpha(a, b) {\n  return a;\n}\nvar beta = function(x) {\n};\nobj.gamma = function () {\n};\n",
     {{"alpha", 0}, {"beta", 3}, {"obj.gamma", 5}}},
    {{11},
     "program Demo;\nprocedure Hello(x: Integer);\nbegin\n  if x > 0 then\n  begin\n    WriteLn(x);\n  end;\nend;\n"
     "function TFoo.Twice(n: Integer): Integer;\nvar k: Integer;\nbegin\n  Twice := n * 2;\nend;\nbegin\nend.\n",
     {{"Hello", 1}, {"TFoo.Twice", 8}}},
    {{12}, "@echo off\n:start\necho hi\n:: comment\n:end_label\ngoto :eof\n", {{"start", 1}, {"end_label", 4}}},
    {{13},
     "; settings\n[General]\nkey=value\n[Window Pos]\n\"quoted\"\n",
     {{"General", 1}, {"Window Pos", 3}, {"quoted", 4}}},
    {{16}, "Function Add(a, b)\n  Add = a + b\nEnd Function\nSub Main()\n  MsgBox \"x\"\nEnd Sub\n", {{"Add", 0}, {"Main", 3}}},
    {{17},
     "CREATE FUNCTION dbo.Total(@a int)\nRETURNS int\nAS\nBEGIN\n  RETURN @a\nEND\nGO\nCREATE PROCEDURE dbo.Report\n"
     "AS\n  SELECT 1\nGO\n",
     {{"dbo.Total", 0}, {"dbo.Report", 7}}},
    {{18},
     "Private Sub Form_Load()\n  x = 1\nEnd Sub\nPublic Function Square(n As Integer) As Integer\n  Square = n * n\n"
     "End Function\n",
     {{"Form_Load", 0}, {"Square", 3}}},
    {{21}, "use strict;\nsub greet {\n    my $n = shift;\n    print $n;\n}\nsub other { return 1; }\n", {{"greet", 1}, {"other", 5}}},
    {{22},
     "import os\n\ndef first(a, b):\n    return a\n\nclass K:\n    def method(self,\n               x):\n        pass\n"
     "# def commented(x):\n",
     {{"first", 2}, {"method", 6}, {"commented", 9}}},
    {{23},
     "local M = {}\nfunction M.add(a, b)\n  if a then\n    return a + b\n  end\n  return b\nend\nM.sub = function(x)\n"
     "  return x\nend\nreturn M\n",
     {{"M.add", 1}, {"M.sub", 7}}},
    {{25},
     "      PROGRAM MAIN\n      CALL HELLO(1)\n      END\n      SUBROUTINE HELLO(N)\n      PRINT *, N\n      END\n"
     "      FUNCTION TWICE(X)\n      TWICE = 2 * X\n      END\n",
     {{"MAIN", 0}, {"HELLO", 3}, {"TWICE", 6}}},
    {{26}, "#!/bin/sh\nfunction setup {\n  echo \"setup\"\n}\nteardown () {\n  echo done\n}\n", {{"setup", 1}, {"teardown", 4}}},
    {{27},
     "package {\n  public class A {\n    public function run(x:int, y:String):void {\n      trace(x);\n    }\n  }\n}\n",
     {{"run", 2}}},
    {{28},
     "Function .onInit\n  StrCpy $0 1\nFunctionEnd\nSection \"Main Files\" SecMain\n  SetOutPath $INSTDIR\nSectionEnd\n"
     "Section \"Docs\"\nSectionEnd\n",
     {{".onInit", 0}, {"SecMain", 3}, {"Docs", 6}}},
    {{29},
     "proc greet {name} {\n    puts \"hi $name\"\n}\nproc add {a b} {\n    return [expr {$a + $b}]\n}\n",
     {{"greet", 0}, {"add", 3}}},
    {{30}, "(defun square (x)\n  (* x x))\n(DEFUN my-add (a b) (+ a b))\n", {{"square", 0}, {"my-add", 2}}},
    {{32}, "section .text\nstart:\n    mov eax, 1\nloop_top:   ; comment\n    dec eax\n", {{"start", 1}, {"loop_top", 3}}},
    {{38},
     "entity counter is\n  port (clk : in std_logic);\nend counter;\narchitecture rtl of counter is\nbegin\n"
     "  process (clk)\n  begin\n    if rising_edge(clk) then\n      q <= d;\n    end if;\n  end process;\nend rtl;\n",
     {{"counter", 0}, {"process", 5}}},
};

TEST_F(ScanTest, EachLanguageRowFindsItsRoutines)
{
    for (const RowCase& c : kRowCases) {
        for (int id : c.ids) {
            SCOPED_TRACE("id " + std::to_string(id));
            ExpectListing(id, c.text, c.expected);
        }
    }
}

// --- comments ------------------------------------------------------------------------------

struct CommentCase {
    const char* what;
    const char* text;
    std::vector<std::pair<Sci_Position, Sci_Position>> ranges;
};

const CommentCase kCommentCases[] = {
    {"empty text", "", {}},
    {"no comment", "int a = 1;\n", {}},
    {"a line comment on the last line ends at its line end", "x\n// c\n", {{2, 6}}},
    {"an unterminated block comment runs to the end", "a /* b\nc", {{2, 8}}},
    {"the closing pattern is searched from one past the opening", "/*/ x /* y */", {{0, 3}, {6, 13}}},
    {"an opening inside an earlier range is passed over; strings count", "/* // \" */ \"s\" // t", {{0, 10}, {11, 14}, {15, 19}}},
};

TEST_F(ScanTest, CommentRangesFollowTheirPairs)
{
    for (const CommentCase& c : kCommentCases) {
        std::vector<CommentRange> got = Comments(2, c.text);
        std::vector<std::pair<Sci_Position, Sci_Position>> ranges;
        for (const CommentRange& r : got)
            ranges.push_back({r.nStart, r.nEnd});
        EXPECT_EQ(c.ranges, ranges) << c.what << ": " << Describe(got);
    }
}

TEST_F(ScanTest, CommentLookUpAgreesWithTheWalk)
{
    Load("/* a */ b // c\n\"d\" e /*/ f\n");
    CFunctionScan scan(editor);
    scan.SetLanguage(2);
    scan.Run();
    const CCommentRanges& ranges = scan.GetCommentRanges();
    ASSERT_FALSE(ranges.GetRanges().empty());
    for (Sci_Position s = 0; s <= editor.GetLength(); s++)
        for (Sci_Position e = s; e <= editor.GetLength(); e++)
            ASSERT_EQ(ranges.ContainsByWalk(s, e), ranges.Contains(s, e)) << s << "," << e;
    EXPECT_TRUE(ranges.Contains(0, 7));
    EXPECT_FALSE(ranges.Contains(0, 8));
    EXPECT_FALSE(ranges.Contains(7, 8));
}

// --- headers and bodies ------------------------------------------------------------------------

struct EdgeCase {
    const char* what;
    int id;
    const char* text;
    std::vector<std::pair<std::string, Sci_Position>> expected;
};

const EdgeCase kEdgeCases[] = {
    {"empty text", 2, "", {}},
    {"a three-line parameter list", 2, "int f(int a,\n      int b,\n      int c)\n{\n}\n", {{"f", 0}}},
    {"a middle parameter line that does not match whole", 2, "int f(int a,\n      int b; x\n      int c)\n{\n}\n", {}},
    {"\";\" before \"{\"", 2, "int g(int x);\nint h(int y)\n{\n}\n", {{"h", 1}}},
    {"a call inside a body is no routine", 2, "void f() {\n  g(1);\n}\n", {{"f", 0}}},
    {"an unmatched parenthesis", 2, "int f(int a\n{\n}\n", {}},
    {"BEGIN and END with an END missing", 7, "IDD_X DIALOG 0,0,1,1\nBEGIN\n  BEGIN\nEND\n", {}},
    {"a header in a comment, its body outside", 2, "/* int f(int a) */ {\n}\n", {}},
    {"a routine commented out whole", 8, "/* function g(a) {\n} */\n", {{"g", 0}}},
    {"a closing brace in a comment ends a body outside comments", 7, "X MENU\nBEGIN\n// END\nEND\n", {{"X", 0}}},
    {"a header in a comment of a language without block open", 22, "# def gone(x):\n", {{"gone", 0}}},
    {"a nested routine makes the outer one's reject list count", 11, "procedure Outer;\n  function Inner: Integer;\n  begin\n    Inner := 1;\n  end;\nbegin\nend;\n", {{"Inner", 1}}},
    {"a block open in a comment opens no body of a header outside comments", 11,
     "unit U;\ninterface\nprocedure Global(X: Integer);\nimplementation\n{ procedure Commented; begin end; }\n"
     "constructor TFoo.Create;\nbegin\nend;\nprocedure TFoo.DoIt;\nbegin\nend;\nprocedure Global(X: Integer);\n"
     "begin\nend;\nend.\n",
     {{"TFoo.Create", 5}, {"TFoo.DoIt", 8}, {"Global", 11}}},
    {"Lua routines local to their chunk", 23,
     "local function helper(a, b)\n  for i = 1, a do\n    b = b + i\n  end\n  return b\nend\n"
     "function M.run(x)\n  return helper(x, 0)\nend\n  local function indented(...)\n  end\n"
     "local f = function(y) return y end\n",
     {{"helper", 0}, {"M.run", 6}, {"indented", 9}}},
    {"Python routines with return annotations", 22,
     "def typed(self, x: int, y: str = \"a\") -> bool:\n    return True\n"
     "async def fetch(url,\n                timeout=5) -> Dict[str, 'Reply']:\n    pass\n"
     "def plain(a):\n    return g(a)\ndef one(a): return g(a)\n",
     {{"typed", 0}, {"fetch", 2}, {"plain", 5}, {"one", 7}}},
    {"PHP parameters with nullable types and array defaults", 1,
     "<?php\nclass Foo\n{\n    public function __construct(array $opts = [], ?Logger $log = null)\n    {\n    }\n"
     "    private static function helper(?string $s): string\n    {\n        return $s ?? '';\n    }\n}\n",
     {{"__construct", 3}, {"helper", 6}}},
    {"C# and Java parameters with defaults, nullable types and annotations", 6,
     "class B\n{\n    public void WithDefault(int x = -5, string s = null, int? n = null)\n    {\n    }\n"
     "    public void Annotated(@Deprecated final String name, int count) {\n    }\n"
     "    public int Plain(int a) { return a; }\n}\n",
     {{"WithDefault", 2}, {"Annotated", 5}, {"Plain", 7}}},
    {"Perl routines named with their package", 21,
     "package Foo;\nsub Foo::Bar::qualified {\n  return 1;\n}\nsub plain { return 2; }\n",
     {{"Foo::Bar::qualified", 1}, {"plain", 4}}},
    {"a routine inside a routine is not top level", 21, "sub outer {\n  sub inner {\n  }\n}\n", {{"outer", 0}}},
    {"a brace in a comment inside a body opens nothing", 4,
     "class A {\n  void run() {\n    // { opens nothing\n  }\n  int next(int n) {\n    return n;\n  }\n}\n",
     {{"run", 1}, {"next", 4}}},
    {"C# routines with string and character defaults, generic methods and an interface's member", 6,
     "class D\n{\n    public void Join(string[] parts, string sep = \", \", char quote = '\"')\n    {\n"
     "        var s = \"void Fake() {\";\n    }\n    public T Find<T>(T x) where T : class { return x; }\n"
     "    void IDisposable.Dispose() { }\n    public Dictionary<K,V> Map<K,V>(int n) { return null; }\n}\n",
     {{"Join", 2}, {"Find<T>", 6}, {"IDisposable.Dispose", 7}, {"Map<K,V>", 8}}},
    {"Java routines with annotations that take arguments and generic methods", 4,
     "class R {\n    @GET\n    public String get(@PathParam(\"id\") long id, @DefaultValue(\"a, b\") String q) {\n"
     "        return \"void fake() {\";\n    }\n    public <T> List<T> copy(List<T> in) {\n        return in;\n"
     "    }\n    static <K> K first(K[] all) { return all[0]; }\n}\n",
     {{"get", 2}, {"copy", 5}, {"first", 8}}},
    {"braces in a shell function's strings, comments and escapes close nothing", 26,
     "setup() {\n  sed -e 's/{/(/g' file   # {\n  echo \"}\" \\{ \"a\\\"{\"\n  n=${#list[@]}\n}\n"
     "teardown() {\n  echo \"}\"\n}\nbuild() {\n  make\n}\n",
     {{"setup", 0}, {"teardown", 5}, {"build", 8}}},
    {"shell functions whose names touch their parentheses", 26,
     "#!/bin/sh\nsetup() {\n  echo start\n}\nfunction both() {\n  :\n}\nfunction plain {\n  :\n}\n"
     "build_all ()\n{\n  make\n}\nmain() { setup; build_all; }\necho \"main() is done\"\n",
     {{"setup", 1}, {"both", 4}, {"plain", 7}, {"build_all", 10}, {"main", 14}}},
    {"JavaScript routines kept in a let or a const, as in a var", 8,
     "const removeItem = function(id) {\n  return id;\n};\n  let render = function (node, opts) {\n};\n"
     "var legacy = function() {\n};\nconst LIMIT = 10;\nlet count = total(1);\nconstant = function(x) {\n};\n",
     {{"removeItem", 0}, {"render", 3}, {"legacy", 5}, {"constant", 9}}},
};

TEST_F(ScanTest, EdgeCasesOfHeadersAndBodies)
{
    for (const EdgeCase& c : kEdgeCases) {
        SCOPED_TRACE(c.what);
        ExpectListing(c.id, c.text, c.expected);
    }
}

// --- real C -----------------------------------------------------------------------------------

// Shapes of real C and C++ sources, each with the routines it defines (ids
// 2 and 3 alike).
const EdgeCase kCCases[] = {
    {"a K&R definition", 2,
     "int\nadd(a, b)\n    int a;\n    char *b;\n{\n    if (a) {\n        return a;\n    }\n    return 0;\n}\n",
     {{"add", 1}}},
    {"K&R declarations with comments, several on a line, a function pointer and a preprocessor line", 2,
     "static void sort(base, n, cmp) /* in place */\n    char *base; unsigned n;\n#ifdef WIDE\n    long w;\n#endif\n"
     "    int (*cmp)();  /* compares two */\n\n{\n    while (n--) {\n    }\n}\n",
     {{"sort", 0}}},
    {"old-style main without a type", 2, "main(argc, argv)\nint argc;\nchar *argv[];\n{\n    exit(0);\n}\n",
     {{"main", 0}}},
    {"a declaration of an old-style routine is no definition", 2,
     "extern char *getenv();\nint count;\nstatic long total;\nint run()\n{\n}\n", {{"run", 3}}},
    {"a prototype followed by declarations and a block is no K&R definition", 2,
     "int f(int a);\nint x;\nstruct s {\n    int y;\n};\n", {}},
    {"a #define with do { ... } while (0) on continued lines", 2,
     "#define SWAP(a, b) do { \\\n    int t = (a); \\\n    (a) = (b); (b) = t; \\\n} while (0)\n\n"
     "void swap_all(int *p, int n)\n{\n    SWAP(p[0], p[n - 1]);\n}\n",
     {{"swap_all", 5}}},
    {"a macro's body in braces on continued lines", 2,
     "#define put_short(s, w) { \\\n    put_byte(s, (w) & 0xff); \\\n    put_byte(s, (w) >> 8); \\\n}\n"
     "int send_bits(int s)\n{\n    return s;\n}\n",
     {{"send_bits", 4}}},
    {"a macro defined on one line", 2, "#define MAX(a, b) ((a) > (b) ? (a) : (b))\nint max3(int a, int b, int c) {\n    return MAX(a, MAX(b, c));\n}\n",
     {{"max3", 1}}},
    {"a line comment ending in a backslash goes on", 2, "// see below \\\nint hidden(int a) {\n}\nint shown(int b) {\n}\n",
     {{"shown", 3}}},
    {"an attribute line before a routine", 2,
     "__attribute__((noreturn))\nstatic void die(const char *msg)\n{\n    for (;;) {\n    }\n}\n"
     "__declspec(dllexport) int api(void) { return 1; }\n",
     {{"die", 1}, {"api", 6}}},
    {"a header comment with (C)", 2,
     "/* deflate.c -- compress data\n * Copyright (C) 1995-2022 Jean-loup Gailly and Mark Adler\n"
     " * For conditions of distribution and use, see copyright notice (in zlib.h)\n */\n\n"
     "#include \"deflate.h\"\n\nint ZEXPORT deflateEnd(z_streamp strm)\n{\n    return Z_OK;\n}\n",
     {{"deflateEnd", 7}}},
    {"a prototype-only header", 2,
     "#ifndef ZLIB_H\n#define ZLIB_H\n#include \"zconf.h\"\n#ifdef __cplusplus\nextern \"C\" {\n#endif\n"
     "ZEXTERN int ZEXPORT deflate OF((z_streamp strm, int flush));\n"
     "ZEXTERN int ZEXPORT inflateInit2 OF((z_streamp strm,\n                                     int  windowBits));\n"
     "typedef struct z_stream_s {\n    int avail_in;\n} z_stream;\n#ifdef __cplusplus\n}\n#endif\n#endif /* ZLIB_H */\n",
     {}},
    {"keywords are never names", 2,
     "if (x) {\n}\nwhile (y) {\n}\nswitch (z) {\n}\nfor (i = 0; i < n; i++) {\n}\nsizeof (int) {\n}\n"
     "int real(void) {\n}\n",
     {{"real", 10}}},
    {"an operator and a destructor are routines", 3,
     "bool Point::operator==(const Point& o) const {\n    return x == o.x;\n}\nPoint::~Point() {\n}\n",
     {{"operator==", 0}, {"~Point", 3}}},
    {"a routine commented out whole", 2, "/* int g(int a) {\n} */\nint h(int a) {\n}\n", {{"h", 2}}},
    {"a remark in parentheses over two line comments before a routine", 3,
     "// A search resumes past its start (a pattern that matches\n// nothing would find itself).\n"
     "int resume(int a)\n{\n}\n",
     {{"resume", 2}}},
    {"the same over indented line comments and a blank comment line", 2,
     "    // keep it (for now,\n    //\n    //   until the caller) \nstatic int keep(void) {\n}\n", {{"keep", 3}}},
    {"the same over two block comments", 2, "/* see lookup (the cache */\n/* first) */\nint lookup(int k)\n{\n}\n",
     {{"lookup", 2}}},
    {"MFC's map macros before a constructor and a routine", 3,
     "IMPLEMENT_DYNAMIC(CMainFrame, CMDIFrameWnd)\n\nBEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWnd)\n"
     "    ON_WM_CREATE()\n    ON_COMMAND(ID_HELP, OnHelp) // F1\nEND_MESSAGE_MAP()\n\n"
     "CMainFrame::CMainFrame()\n    : m_nCount(0),\n      m_pBar(NULL)\n{\n}\n\n"
     "IMPLEMENT_DYNCREATE(CMyView, CView)\n\nint CMyView::OnCreate(LPCREATESTRUCT lpcs)\n{\n    return 0;\n}\n"
     "IMPLEMENT_SERIAL(CDoc, CDocument, 1)\nCDoc::CDoc() {}\n",
     {{"CMainFrame", 7}, {"OnCreate", 15}, {"CDoc", 20}}},
    {"a class's map macro before its inline constructor", 3,
     "class CFoo : public CObject\n{\n    DECLARE_DYNAMIC(CFoo)\npublic:\n    CFoo() { }\n"
     "    int Get() const { return 1; }\n};\n",
     {{"CFoo", 4}, {"Get", 5}}},
    {"annotations on a line of their own between the parameters and the body", 3,
     "void Push(int x)\n    _Requires_lock_held_(m_cs)\n{\n}\nvoid Pop()\n    LOCKS_EXCLUDED(mu)\n{\n}\n"
     "template <class T> void Swap(T& a, T& b)\n    noexcept(noexcept(a.Swap(b)))\n{\n}\n",
     {{"Push", 0}, {"Pop", 4}, {"Swap", 8}}},
    {"initializer lists calling bases and members on lines of their own", 3,
     "CFoo::CFoo(int a) :\n    CBase(a),\n    m_b(a)\n{\n}\nCBar::CBar()\n    : CBase(1)\n    , m_c(f(2))\n{\n}\n"
     "template <typename T>\nstd::map<int, T> Make(T t)\n    __attribute__((noinline))\n{\n}\n",
     {{"CFoo", 0}, {"CBar", 5}, {"Make", 11}}},
    {"a header over two lines with a comment after each", 2,
     "int add(int a, /* first */\n        int b)  // second\n{\n    return a + b;\n}\n", {{"add", 0}}},
    {"parameters that default to a string or a character", 2,
     "int joined(const char* sep = \", \", char pad = ' ', char mark = 'x')\n{\n    return 0;\n}\n"
     "void after(void)\n{\n}\n",
     {{"joined", 0}, {"after", 4}}},
    {"braces in a body's strings, characters and comments close nothing", 2,
     "namespace n {\nint open_brace(int a)\n{\n    puts(\"int fake(int x) {\");\n    return a == '{'; // {\n}\n"
     "static void after(void) /* } */\n{\n    /* { */ puts(\"\\\"{\");\n}\n"
     "int quotes(char c)\n{\n    return c == '\"' || c == '#' || c == '\\'' ? 1 : 0;\n}\nint last(void)\n{\n}\n}\n",
     {{"open_brace", 1}, {"after", 6}, {"quotes", 10}, {"last", 14}}},
};

TEST_F(ScanTest, RealCShapesListTheirRoutines)
{
    for (const EdgeCase& c : kCCases) {
        SCOPED_TRACE(c.what);
        ExpectListing(c.id, c.text, c.expected);
        ExpectListing(3, c.text, c.expected);
    }
}

// Other languages keep the table as it stands: a header in a comment of a
// language whose patterns look for commented headers is listed, a line
// comment ending in a backslash ends at its line end, and a word that is a
// C keyword is a name.
TEST_F(ScanTest, TheCRulesAreCsOwn)
{
    ExpectListing(22, "# def gone(x): \\\ndef kept(y):\n", {{"gone", 0}, {"kept", 1}});
    ExpectListing(8, "function delete(a) {\n}\n", {{"delete", 0}});
    FunctionLanguage lang;
    for (int id : {1, 4, 5, 7, 8, 11, 21, 22, 29, 38}) {
        ASSERT_TRUE(BuildFunctionLanguage(id, lang));
        EXPECT_EQ(0, lang.nRules & (kRuleNoCommentedHeaders | kRuleContinuedLines | kRuleKnrDeclarations)) << id;
        EXPECT_FALSE(IsReservedName(lang, "if")) << id;
    }
    ASSERT_TRUE(BuildFunctionLanguage(2, lang));
    for (const char* name : {"if", "if ", "while", "sizeof", "__attribute__", "return  ", "catch"})
        EXPECT_TRUE(IsReservedName(lang, name)) << name;
    for (const char* name : {"main", "iff", "operator==", "operator", "~if", "If", "deflate"})
        EXPECT_FALSE(IsReservedName(lang, name)) << name;
}

// A source of our own in K&R style, as real ones are written (a header
// comment with "(C)", macros on continued lines, declarations, old-style
// definitions with their parameter declarations, keywords in every body):
// the list holds the routines it defines, in order, and nothing else.
TEST_F(ScanTest, AKnrSourceListsTheRoutinesItDefines)
{
    const std::string path = std::string(QM_SOURCE_DIR) + "/app/panes/tests/fixtures/knr_sample.c";
    const std::string text = qmtest::ReadFileBytes(path);
    ASSERT_FALSE(text.empty()) << path;
    const std::vector<std::string> defined = {"xalloc",   "hash",     "lookup",  "install", "undef",
                                              "getword",  "getch",    "ungetch", "skipblanks",
                                              "compare",  "sortwords", "report", "usage",   "main"};
    for (int id : {2, 3}) {
        Load(text);
        CFunctionScan scan(editor);
        ASSERT_TRUE(scan.SetLanguage(id));
        ASSERT_TRUE(scan.Run());
        EXPECT_EQ(defined, scan.GetTopLevelNames()) << "id " << id;
        // Each routine's entry ends at its body's closing brace, on a line
        // of its own at the start.
        for (const FunctionEntry& e : scan.GetTopLevelEntries()) {
            ASSERT_GT(e.nEndPos, 1) << e.strName;
            EXPECT_EQ('}', text[(size_t)e.nEndPos - 1]) << e.strName;
            EXPECT_TRUE(e.nEndPos == 1 || text[(size_t)e.nEndPos - 2] == '\n') << e.strName;
        }
    }
}

TEST_F(ScanTest, TwoSetsFindingOneHeaderGiveOneTopLevelEntry)
{
    Load("Sub Main()\n  x = 1\nEnd Sub\n");
    CFunctionScan scan(editor);
    ASSERT_TRUE(scan.SetLanguage(18));
    ASSERT_TRUE(scan.Run());
    ASSERT_EQ(2u, scan.GetAllEntries().size());
    EXPECT_EQ(scan.GetAllEntries()[0].nEndPos, scan.GetAllEntries()[1].nEndPos);
    ASSERT_EQ(1u, scan.GetTopLevelEntries().size());
    EXPECT_EQ("Main", scan.GetTopLevelEntries()[0].strName);
}

// Fortran's sets for "end" and for "end subroutine" find one header with
// bodies that end apart (an "end if" or "end do" ends the first): the
// routine is listed once; the line that closes a routine names none.
TEST_F(ScanTest, TwoSetsFindingOneHeaderWithBodiesEndingApartGiveOneTopLevelEntry)
{
    ExpectListing(25,
                  "program demo\n  call sub1(1)\nend program demo\nsubroutine sub1(n)\n  integer n\n"
                  "  if (n > 0) then\n    n = 0\n  end if\nend subroutine sub1\nsubroutine sub2\n  do i = 1, 3\n"
                  "  end do\nEndSubroutine sub2\ninteger function twice(x)\n  twice = 2 * x\nend function twice\n",
                  {{"demo", 0}, {"sub1", 3}, {"sub2", 9}, {"twice", 13}});
}

TEST_F(ScanTest, TclNestsOnItsOwnOpenerOnlyWhenTheBraceMatchFails)
{
    // The body's braces do not balance, so the block close is searched:
    // a plain "{" is no nesting opener, "{>" is one. (The second set reads
    // "{x}" as the body and lists the routine either way.)
    for (auto c : {std::make_pair("proc f {x} {\n    set a {\n}\n", true),
                   std::make_pair("proc f {x} {\n    puts {>\n}\n", false)}) {
        SCOPED_TRACE(c.first);
        const std::string text = c.first;
        Load(text);
        CFunctionScan scan(editor);
        ASSERT_TRUE(scan.SetLanguage(29));
        ASSERT_TRUE(scan.Run());
        ASSERT_EQ(1u, scan.GetTopLevelEntries().size());
        EXPECT_EQ("f", scan.GetTopLevelEntries()[0].strName);
        Sci_Position nEnd = c.second ? (Sci_Position)text.rfind('}') + 1 : (Sci_Position)text.find('}') + 1;
        EXPECT_EQ(nEnd, scan.GetTopLevelEntries()[0].nEndPos);
    }
}

TEST_F(ScanTest, EntriesRecordTheirHeaderAndBody)
{
    const std::string text = "// x\nint add(int a,\n        int b)\n{\n  return a;\n}\n";
    Load(text);
    CFunctionScan scan(editor);
    ASSERT_TRUE(scan.SetLanguage(2));
    ASSERT_TRUE(scan.Run());
    ASSERT_EQ(1u, scan.GetTopLevelEntries().size());
    const FunctionEntry& e = scan.GetTopLevelEntries()[0];
    EXPECT_EQ(1, e.nLine);
    EXPECT_EQ(5, e.nLineStart);
    EXPECT_EQ((Sci_Position)text.find("add"), e.nMatchStart);
    // Past the closing parenthesis once the parameters are checked.
    EXPECT_EQ((Sci_Position)text.find(')') + 1, e.nMatchEnd);
    EXPECT_EQ((Sci_Position)text.rfind('}') + 1, e.nEndPos);
    EXPECT_TRUE(e.bParamCheck);
    EXPECT_FALSE(e.bInComment);
}

TEST_F(ScanTest, AnUnsupportedLanguageFindsNothing)
{
    Load("int main() {\n}\n");
    CFunctionScan scan(editor);
    EXPECT_FALSE(scan.SetLanguage(0));
    EXPECT_TRUE(scan.Run());
    EXPECT_TRUE(scan.GetTopLevelEntries().empty());
}

TEST_F(ScanTest, ACancelledScanStops)
{
    std::string text;
    for (int i = 0; i < 200; i++)
        text += "int f" + std::to_string(i) + "(int a) {\n}\n";
    Load(text);
    CFunctionScan scan(editor);
    volatile LONG cancel = 1;
    scan.SetCancelFlag(&cancel);
    ASSERT_TRUE(scan.SetLanguage(2));
    EXPECT_FALSE(scan.Run());
    EXPECT_TRUE(scan.GetTopLevelEntries().empty());
}

// --- the remembering scan against the plain one ---------------------------------------------------

TEST_F(ScanTest, TheRememberingScanEqualsThePlainScan)
{
    std::mt19937 rng(20261210);
    const int kIds[] = {1, 2, 4, 5, 7, 8, 11, 12, 13, 16, 17, 18, 21, 22, 23, 25, 26, 27, 28, 29, 30, 32, 38};
    for (int round = 0; round < 12; round++) {
        std::string text = RandomSource(rng, 60);
        for (int id : kIds) {
            Load(text);
            CFunctionScan fast(editor), plain(editor);
            fast.SetLanguage(id);
            fast.Run();
            std::vector<FunctionEntry> fastAll = fast.GetAllEntries().ToVector();
            std::vector<FunctionEntry> fastTop = fast.GetTopLevelEntries().ToVector();
            plain.SetPlainSearch(true);
            plain.SetLanguage(id);
            plain.Run();
            ASSERT_EQ(plain.GetAllEntries().size(), fastAll.size()) << "id " << id << " text:\n"
                                                                    << text;
            for (size_t i = 0; i < fastAll.size(); i++) {
                const FunctionEntry& a = plain.GetAllEntries()[i];
                const FunctionEntry& b = fastAll[i];
                ASSERT_TRUE(a.strName == b.strName && a.nLine == b.nLine && a.nMatchStart == b.nMatchStart &&
                            a.nMatchEnd == b.nMatchEnd && a.nEndPos == b.nEndPos && a.bInComment == b.bInComment)
                    << "id " << id << " entry " << i << " " << a.strName << "/" << b.strName << " end " << a.nEndPos
                    << "/" << b.nEndPos << " text:\n"
                    << text;
            }
            EXPECT_EQ(Listed(plain.GetTopLevelEntries()), Listed(fast.GetTopLevelEntries()));

            // The pane's scan, for the list alone, keeps the same top-level
            // entries and nothing else.
            CFunctionScan listOnly(editor);
            listOnly.SetListOnly(true);
            listOnly.SetLanguage(id);
            ASSERT_TRUE(listOnly.Run());
            EXPECT_TRUE(listOnly.GetAllEntries().empty());
            EXPECT_TRUE(listOnly.GetCommentRanges().GetRanges().empty());
            const CFunctionEntries& listed = listOnly.GetTopLevelEntries();
            ASSERT_EQ(fastTop.size(), listed.size()) << "id " << id << " text:\n"
                                                     << text;
            for (size_t i = 0; i < listed.size(); i++) {
                const FunctionEntry& a = fastTop[i];
                const FunctionEntry& b = listed[i];
                ASSERT_TRUE(a.strName == b.strName && a.nLine == b.nLine && a.nMatchStart == b.nMatchStart &&
                            a.nMatchEnd == b.nMatchEnd && a.nLineStart == b.nLineStart && a.nEndPos == b.nEndPos &&
                            a.bInComment == b.bInComment && a.bParamCheck == b.bParamCheck)
                    << "id " << id << " entry " << i << " text:\n"
                    << text;
            }
        }
    }
}

// The shapes the remembering exists for: many headers before one distant
// body, call-shaped lines after the last brace, and many counted tokens.
TEST_F(ScanTest, TheRememberingScanEqualsThePlainScanOnLongStretches)
{
    std::string prototypes;
    for (int i = 0; i < 300; i++)
        prototypes += "int proto" + std::to_string(i) + "(int a); /* ; */\n";
    prototypes += "int main(void)\n{\n  return 0;\n}\n";
    std::string calls = "void last(void) {\n}\n";
    for (int i = 0; i < 300; i++)
        calls += "call" + std::to_string(i) + "(a, b) // end\n";
    std::string pascalText;
    for (int i = 0; i < 100; i++)
        pascalText += "function F" + std::to_string(i) + ": Integer; forward;\n";
    pascalText += "procedure Run;\nbegin\n  if x then begin\n  end;\nend;\n";
    for (auto c : {std::make_pair(2, prototypes), std::make_pair(2, calls), std::make_pair(11, pascalText),
                   std::make_pair(16, calls)}) {
        Listing fast = ScanText(c.first, c.second, false);
        Listing plain = ScanText(c.first, c.second, true);
        EXPECT_TRUE(fast == plain) << "id " << c.first << ": " << fast.size() << " against " << plain.size();
    }
    Listing found = ScanText(2, prototypes);
    ASSERT_EQ(1u, found.size());
    EXPECT_EQ("main", found[0].first);
    ASSERT_EQ(1u, ScanText(2, calls).size());
}

// --- steps: searches in pieces of lines, braces counted alike -----------------------------

// A search made a piece at a time finds what one search over the range
// finds, and leaves the target as it does; ranges start and end anywhere,
// inside line ends and characters too, and patterns anchor, match empty
// text or take a line end character where the range allows it. Lines longer
// than a piece go to the matcher (a back-reference stays with the
// component).
TEST_F(ScanTest, ASearchInPiecesFindsWhatOneSearchFinds)
{
    const std::string texts[] = {
        "int a;\r\nfoo(x)\r\n\r\n  bar y\r\nlast",
        "one\ntwo\n\nthree four\nfive\n",
        "\n\n\nx\n\n",
        "abc",
        "a\xC3\xA9 b;\r\nb\xC3\xA9"
        "c\n\xE2\x82\xAC"
        "x",
    };
    const char* const patterns[] = {"foo", "^bar", "y$", "^$", "[a-z]*", "[^a-z]", "\\<t[a-z]+", "e$", "x", "\\(",
                                    "[\r\n]", "a.", "\\<b[a-z]*\\>", "[a-c-e]+", "[ab]?c", "[^;]*$", "(a)b",
                                    "\\>", "o*", "\\w+ ", "b\\1"};
    for (const std::string& text : texts) {
        Load(text);
        const Sci_Position nLength = (Sci_Position)text.size();
        for (const char* pattern : patterns) {
            for (Sci_Position nFrom = 0; nFrom <= nLength; nFrom++) {
                for (Sci_Position nTo = nFrom; nTo <= nLength; nTo++) {
                    editor.SetSearchFlags(SCFIND_REGEXP | SCFIND_POSIX | SCFIND_WHOLEWORD);
                    Sci_Position nWhole = editor.SearchRange(pattern, (Sci_Position)strlen(pattern), nFrom, nTo);
                    Sci_Position nStart = editor.GetTargetStart(), nEnd = editor.GetTargetEnd();
                    for (Sci_Position nPiece : {1, 2, 3, 5}) {
                        ScanPace pace;
                        pace.nPiece = nPiece;
                        Sci_Position nPos = pace.Search(editor, pattern, nFrom, nTo);
                        ASSERT_TRUE(nPos == nWhole && editor.GetTargetStart() == nStart &&
                                    editor.GetTargetEnd() == nEnd)
                            << "\"" << pattern << "\" in [" << nFrom << "," << nTo << "] pieces of " << nPiece << ": "
                            << nPos << " [" << editor.GetTargetStart() << "," << editor.GetTargetEnd() << "] against "
                            << nWhole << " [" << nStart << "," << nEnd << "] text: " << text;
                    }
                }
            }
        }
    }
}

// What is near is found after a short read, however long the text and
// however large a piece: a brace whose match is close, and the first match
// of a search on a long line; what is far is read in pieces that grow to a
// piece at most.
TEST_F(ScanTest, WhatIsNearIsFoundAfterAShortRead)
{
    const std::string text = "f(a) {b} {" + std::string(600 * 1024, 'x') + "}";
    Load(text);
    const Sci_Position nLength = (Sci_Position)text.size();
    Sci_Position nRead = 0, nMost = 0;
    ScanPace pace;
    pace.meter = [&](Sci_Position nBytes) {
        nRead += nBytes;
        nMost = std::max(nMost, nBytes);
    };
    editor.SetSearchFlags(SCFIND_REGEXP | SCFIND_POSIX);
    struct Near {
        const char* what;
        std::function<Sci_Position()> find;
        Sci_Position nExpected;
    } nearCases[] = {
        {"the parenthesis", [&] { return pace.MatchBrace(editor, 1); }, 3},
        {"the brace", [&] { return pace.MatchBrace(editor, 5); }, 7},
        {"the brace backwards", [&] { return pace.MatchBrace(editor, 7); }, 5},
        {"the first brace of the line", [&] { return pace.Search(editor, "\\{", 0, nLength); }, 5},
        {"the first word", [&] { return pace.Search(editor, "[a-z]+", 3, nLength); }, 6},
    };
    for (const Near& c : nearCases) {
        nRead = 0;
        EXPECT_EQ(c.nExpected, c.find()) << c.what;
        EXPECT_GT(nRead, 0) << c.what;
        EXPECT_LE(nRead, 2048) << c.what;
    }
    nRead = nMost = 0;
    EXPECT_EQ(nLength - 1, pace.MatchBrace(editor, 9));
    EXPECT_GE(nRead, nLength - 10);
    EXPECT_LE(nMost, pace.nPiece);
    nRead = nMost = 0;
    EXPECT_EQ(nLength - 1, pace.Search(editor, "\\}", 8, nLength));
    EXPECT_GE(nRead, nLength - 10);
    EXPECT_LE(nMost, pace.nPiece);
}

// On an uncoloured text the brace match counts as the component's does, in
// both directions and across pieces.
TEST_F(ScanTest, TheBraceMatchAgreesWithTheComponentsOnAnUncolouredText)
{
    std::mt19937 rng(20261211);
    const char kChars[] = "(){}[]<>ab\n";
    std::uniform_int_distribution<size_t> pick(0, sizeof kChars - 2);
    for (int round = 0; round < 20; round++) {
        std::string text;
        for (int i = 0; i < 80; i++)
            text += kChars[pick(rng)];
        Load(text);
        for (Sci_Position nPos = -1; nPos <= (Sci_Position)text.size(); nPos++) {
            Sci_Position nExpected = editor.Call(SCI_BRACEMATCH, (uptr_t)nPos);
            for (Sci_Position nPiece : {1, 4, 1000}) {
                ScanPace pace;
                pace.nPiece = nPiece;
                ASSERT_EQ(nExpected, pace.MatchBrace(editor, nPos))
                    << "at " << nPos << " pieces of " << nPiece << " text: " << text;
            }
        }
    }
}

// The scan of a coloured document (braces and parentheses inside strings,
// characters and comments, which the component's brace match would skip)
// lists what the scan of the same text without colours lists: the scan
// skips a body's braces inside its comment ranges (strings included) itself.
TEST_F(ScanTest, AColouredTextIsScannedAsItsUncolouredCopy)
{
    const std::string text = "int first(int a)\n{\n  puts(\"}\");\n  return a;\n}\nint third(int b)\n{\n}\n";
    // Name, line and end of each top-level entry (the end is where caret
    // tracking stops counting the caret inside the routine).
    auto scanned = [&](bool bColoured) {
        Load(text);
        if (bColoured) {
            EXPECT_TRUE(editor.SetLexerLanguage("cpp"));
            editor.Call(SCI_COLOURISE, 0, -1);
            EXPECT_NE(editor.Call(SCI_GETSTYLEAT, text.find("\"}\"")), editor.Call(SCI_GETSTYLEAT, text.find('{')));
        }
        CFunctionScan scan(editor);
        EXPECT_TRUE(scan.SetLanguage(2));
        EXPECT_TRUE(scan.Run());
        std::vector<std::string> out;
        for (const FunctionEntry& e : scan.GetTopLevelEntries())
            out.push_back(e.strName + "@" + std::to_string(e.nLine) + "-" + std::to_string(e.nEndPos));
        return out;
    };
    std::vector<std::string> plain = scanned(false);
    // Coloured or not, the first routine ends at its own closing brace, not
    // at the one in its string.
    ASSERT_FALSE(plain.empty());
    EXPECT_EQ("first@0-" + std::to_string(text.find("\n}\n") + 2), plain[0]);
    EXPECT_EQ(plain, scanned(true));
}

// A scan in small pieces with a step function finds the same entries as one
// in a single piece, and steps between its pieces.
TEST_F(ScanTest, AScanInSmallPiecesFindsTheSameEntries)
{
    std::mt19937 rng(20261212);
    const int kIds[] = {1, 2, 5, 11, 16, 22, 29, 38};
    for (int round = 0; round < 4; round++) {
        std::string text = RandomSource(rng, 80);
        Load(text);
        for (int id : kIds) {
            CFunctionScan whole(editor), pieces(editor);
            ScanPace one;
            one.nPiece = 0;
            whole.SetPace(one);
            whole.SetLanguage(id);
            ASSERT_TRUE(whole.Run());
            int nSteps = 0;
            ScanPace small;
            small.nPiece = 7;
            small.step = [&nSteps] { nSteps++; };
            pieces.SetPace(small);
            pieces.SetLanguage(id);
            ASSERT_TRUE(pieces.Run());
            ASSERT_EQ(whole.GetAllEntries().size(), pieces.GetAllEntries().size()) << "id " << id << " text:\n"
                                                                                   << text;
            for (size_t i = 0; i < pieces.GetAllEntries().size(); i++) {
                const FunctionEntry& a = whole.GetAllEntries()[i];
                const FunctionEntry& b = pieces.GetAllEntries()[i];
                ASSERT_TRUE(a.strName == b.strName && a.nMatchStart == b.nMatchStart && a.nMatchEnd == b.nMatchEnd &&
                            a.nEndPos == b.nEndPos && a.bInComment == b.bInComment)
                    << "id " << id << " entry " << i << " text:\n"
                    << text;
            }
            EXPECT_EQ(Listed(whole.GetTopLevelEntries()), Listed(pieces.GetTopLevelEntries()));
            if (!whole.GetAllEntries().empty())
                EXPECT_GT(nSteps, 0) << "id " << id;
        }
    }
}

// --- long lines: searched a piece of bytes at a time ---------------------------------------

// Every pattern the scan searches for a language, as it searches it: the
// header (cut after its "\(" where the parameter check applies), the parts of
// the parameter check, prefix and name, block open and close, each token of
// the reject, nesting and nested-declaration lists and the comment pairs.
struct SearchedPattern {
    std::string text;
    int nFlags;
};

std::vector<SearchedPattern> PatternsOfLanguage(int id)
{
    const int kFlags = SCFIND_REGEXP | SCFIND_POSIX | SCFIND_WHOLEWORD;
    std::vector<SearchedPattern> out;
    FunctionLanguage lang;
    if (!BuildFunctionLanguage(id, lang))
        return out;
    const int nFlags = kFlags | lang.nCaseFlag;
    auto add = [&](const std::string& text, int flags) {
        if (!text.empty())
            out.push_back({text, flags});
    };
    for (const FunctionPattern& set : lang.patterns) {
        const std::string& params = set.strParameters;
        size_t nOpen = params.find("\\(");
        size_t nClose = params.rfind("\\)");
        if (nOpen != std::string::npos && nClose != std::string::npos && nClose > nOpen) {
            add(set.strPrefix + set.strName + params.substr(0, nOpen + 2), nFlags);
            add(params.substr(nOpen + 2, nClose - (nOpen + 2)), nFlags);
            add(params.substr(nOpen + 2), nFlags);
        } else {
            add(set.strPrefix + set.strName + params, nFlags);
        }
        add(set.strPrefix, nFlags);
        add(set.strName, nFlags);
        add(set.strBlockOpen, nFlags);
        add(set.strBlockClose, nFlags);
        for (const std::string& token : SplitTokenList(set.strRejectList))
            add(token, nFlags);
    }
    for (const std::string& token : SplitTokenList(lang.strNestingOpeners))
        add(token, nFlags);
    for (const std::string& token : SplitTokenList(lang.strNestedDeclarations))
        add(token, nFlags);
    for (const CommentPairText& pair : lang.commentPairs) {
        add(pair.first, kFlags);
        add(pair.second, kFlags);
    }
    return out;
}

std::vector<int> SupportedIds()
{
    std::vector<int> ids;
    FunctionLanguage lang;
    for (int id = 1; id <= 38; id++)
        if (BuildFunctionLanguage(id, lang))
            ids.push_back(id);
    return ids;
}

// The sources of the rows and random ones, as one line each: their line
// ends become blanks.
std::vector<std::string> OneLineSources(std::mt19937& rng, int nRandom)
{
    std::vector<std::string> texts;
    for (const RowCase& c : kRowCases)
        texts.push_back(c.text);
    for (int i = 0; i < nRandom; i++)
        texts.push_back(RandomSource(rng, 25));
    for (std::string& text : texts)
        std::replace(text.begin(), text.end(), '\n', ' ');
    return texts;
}

// The component's word characters as it starts: letters, digits, "_" and
// every byte from 0x80.
struct DefaultWordChars {
    bool chars[256];
    DefaultWordChars()
    {
        for (int c = 0; c < 256; c++)
            chars[c] = c >= 0x80 || c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    }
    operator const bool*() const { return chars; }
};

// The matcher takes every pattern of the language table: no language is
// left to the component's search, which cannot pause inside a line.
TEST(LineMatcher, TakesEveryPatternOfTheTable)
{
    const DefaultWordChars word;
    for (int id : SupportedIds()) {
        for (const SearchedPattern& p : PatternsOfLanguage(id)) {
            CLineMatcher matcher;
            EXPECT_TRUE(matcher.Compile(p.text, (p.nFlags & SCFIND_MATCHCASE) != 0, true, word))
                << "id " << id << ": " << p.text;
        }
    }
}

// Patterns the matcher leaves to the component, and patterns of the
// component's own quirks that it matches as the component does.
TEST(LineMatcher, RefusesWhatItCannotMatchExactly)
{
    bool word[256] = {};
    for (int c = 'a'; c <= 'z'; c++)
        word[c] = true;
    struct Case {
        const char* pattern;
        bool bTaken;
    } cases[] = {
        {"", false},
        {"a\\1", false},
        {"a*?b", false},
        {"a+?", false},
        {"a??", false},
        {"$", false},
        {"*a", false},
        {"^*", false},
        {"\\<\\>", false},
        {"\\>a", false},
        {"[ab", false},
        {"(a", false},
        {"a)", false},
        {"()", false},
        {"(a)*", false},
        {"a$", true},
        {"^$", true},
        {"a**", true},
        {"[ab]?", true},
        {"a\\>", true},
        {"\\(", true},
        {"(a)(b)", true},
        {"[a-]", true},
        {"x\\", true},
        {"a$b", true},
    };
    for (const Case& c : cases) {
        CLineMatcher matcher;
        EXPECT_EQ(c.bTaken, matcher.Compile(c.pattern, true, true, word)) << c.pattern;
    }
}

// The component's answers, fed a byte, two, five or all at a time: the
// first start that matches wins, repetitions are as long as the rest
// allows, and the ends of the stretch count as the component counts them.
TEST(LineMatcher, FindsTheComponentsMatchWhateverThePieces)
{
    const DefaultWordChars word;
    struct Case {
        const char* what;
        const char* pattern;
        const char* text;
        int nFrom, nTo;
        bool bMatchCase;
        int nStart, nEnd; // -1: no match
    } cases[] = {
        {"the longest repetition that lets the rest match", "a.*b", "xaxxbxxbx", 0, 9, true, 1, 8},
        {"bytes past the end are not seen", "a.*b", "xaxxbxxbx", 0, 6, true, 1, 5},
        {"a word starts where the stretch starts", "\\<fix", "prefix fix", 3, 10, true, 3, 6},
        {"a word ends where the stretch ends", "fix\\>", "prefix fix", 0, 6, true, 3, 6},
        {"the first start that matches", "fix\\>", "prefix fix", 6, 10, true, 7, 10},
        {"a word ends inside the stretch", "b*\\>", "ab cd", 0, 5, true, 1, 2},
        {"no word ends where the stretch starts", "b*\\>", "ab cd", 2, 5, true, -1, -1},
        {"\"^\" holds where the stretch starts", "^b", "abc", 1, 3, true, 1, 2},
        {"\"$\" holds where the stretch ends", "c$", "abcc", 0, 3, true, 2, 3},
        {"\"?\" repeats a class", "[ab]?c", "aaabc", 0, 5, true, 0, 5},
        {"\"?\" takes one character at most", "x?y", "xxy", 0, 3, true, 1, 3},
        {"case ignored", "ab+", "xABBBbz", 0, 7, false, 1, 6},
        {"a range after a range starts past the first one's start", "[a-c-e]+", "edcba", 0, 5, true, 0, 5},
        {"parentheses as characters", "\\([a-z, ]*\\)", "f(a, b) (c)", 0, 11, true, 1, 7},
        {"an empty match at the start", "b*", "abbb", 0, 4, true, 0, 0},
        {"an anchored pattern on an empty stretch", "^a*", "", 0, 0, true, 0, 0},
    };
    for (const Case& c : cases) {
        CLineMatcher matcher;
        ASSERT_TRUE(matcher.Compile(c.pattern, c.bMatchCase, true, word)) << c.what;
        for (size_t nPiece : {(size_t)1, (size_t)2, (size_t)5, std::strlen(c.text) + 1}) {
            matcher.Begin(c.nFrom, c.nTo);
            while (!matcher.Settled() && matcher.Next() < c.nTo)
                matcher.Feed(c.text + matcher.Next(), std::min(nPiece, (size_t)(c.nTo - matcher.Next())));
            matcher.Finish();
            EXPECT_EQ(c.nStart, matcher.MatchStart()) << c.what << ", pieces of " << nPiece;
            EXPECT_EQ(c.nEnd, matcher.MatchEnd()) << c.what << ", pieces of " << nPiece;
        }
    }
}

// Every pattern of every language, over one-line sources, from and to
// anywhere: a long line searched a piece at a time gives the component's
// answer, match and target alike.
TEST_F(ScanTest, EveryPatternOnALongLineFindsWhatTheComponentFinds)
{
    std::mt19937 rng(20261213);
    std::vector<std::string> texts = OneLineSources(rng, 3);
    texts.push_back("caf\xC3\xA9 f(\xE2\x82\xAC) {x} \xC3\xA9t\xC3\xA9(a);");
    for (const std::string& text : texts) {
        Load(text);
        const Sci_Position nLength = (Sci_Position)text.size();
        std::uniform_int_distribution<Sci_Position> pos(0, nLength);
        std::vector<std::pair<Sci_Position, Sci_Position>> ranges = {{0, nLength}};
        for (int i = 0; i < 6; i++) {
            Sci_Position a = pos(rng), b = pos(rng);
            ranges.push_back({std::min(a, b), std::max(a, b)});
        }
        for (int id : SupportedIds()) {
            for (const SearchedPattern& p : PatternsOfLanguage(id)) {
                editor.SetSearchFlags(p.nFlags);
                for (const auto& range : ranges) {
                    Sci_Position nWhole =
                        editor.SearchRange(p.text.c_str(), (Sci_Position)p.text.size(), range.first, range.second);
                    Sci_Position nStart = editor.GetTargetStart(), nEnd = editor.GetTargetEnd();
                    for (Sci_Position nPiece : {3, 16}) {
                        ScanPace pace;
                        pace.nPiece = nPiece;
                        Sci_Position nPos = pace.Search(editor, p.text, range.first, range.second);
                        ASSERT_TRUE(nPos == nWhole && editor.GetTargetStart() == nStart && editor.GetTargetEnd() == nEnd)
                            << "id " << id << " \"" << p.text << "\" in [" << range.first << "," << range.second
                            << "] pieces of " << nPiece << ": " << nPos << " [" << editor.GetTargetStart() << ","
                            << editor.GetTargetEnd() << "] against " << nWhole << " [" << nStart << "," << nEnd
                            << "] text: " << text;
                    }
                }
            }
        }
    }
}

// Word characters are the document's: "\<", "\>" and "\w" follow a change
// of them on long lines as the component's search does.
TEST_F(ScanTest, ALongLineUsesTheDocumentsWordCharacters)
{
    Load("pre-fix fix-up -fix fix- x_fix");
    const char* const patterns[] = {"\\<fix", "fix\\>", "\\w+", "\\<[a-z-]+\\>"};
    for (const char* wordChars : {"", "abcdefghijklmnopqrstuvwxyz-"}) {
        if (*wordChars)
            editor.Call(SCI_SETWORDCHARS, 0, (sptr_t)wordChars);
        else
            editor.Call(SCI_SETCHARSDEFAULT);
        editor.SetSearchFlags(SCFIND_REGEXP | SCFIND_POSIX);
        for (const char* pattern : patterns) {
            for (Sci_Position nFrom = 0; nFrom < editor.GetLength(); nFrom++) {
                Sci_Position nWhole = editor.SearchRange(pattern, (Sci_Position)strlen(pattern), nFrom, editor.GetLength());
                Sci_Position nEnd = editor.GetTargetEnd();
                ScanPace pace;
                pace.nPiece = 2;
                ASSERT_EQ(nWhole, pace.Search(editor, pattern, nFrom, editor.GetLength()))
                    << pattern << " from " << nFrom << " word characters \"" << wordChars << "\"";
                ASSERT_EQ(nEnd, editor.GetTargetEnd()) << pattern << " from " << nFrom;
            }
        }
    }
    editor.Call(SCI_SETCHARSDEFAULT);
}

// Entries of a scan (held packed) or a plain list, compared field by field.
template <class Entries> bool SameEntries(const Entries& a, const Entries& b, std::string& why)
{
    if (a.size() != b.size()) {
        why = std::to_string(a.size()) + " entries against " + std::to_string(b.size());
        return false;
    }
    for (size_t i = 0; i < a.size(); i++) {
        const FunctionEntry x = a[i];
        const FunctionEntry y = b[i];
        if (!(x.strName == y.strName && x.nLine == y.nLine && x.nMatchStart == y.nMatchStart &&
              x.nMatchEnd == y.nMatchEnd && x.nLineStart == y.nLineStart && x.nEndPos == y.nEndPos &&
              x.bInComment == y.bInComment && x.bParamCheck == y.bParamCheck)) {
            why = "entry " + std::to_string(i) + ": " + x.strName + " [" + std::to_string(x.nMatchStart) + "," +
                  std::to_string(x.nEndPos) + "] against " + y.strName + " [" + std::to_string(y.nMatchStart) + "," +
                  std::to_string(y.nEndPos) + "]";
            return false;
        }
    }
    return true;
}

// The scan of every language over one-line sources, and over sources with
// one long line among short ones, in pieces small enough to put many
// boundaries inside each match: the same entries, in the same order, at
// the same positions, with the same comment ranges, as the scan in one
// piece.
TEST_F(ScanTest, AScanOfLongLinesInPiecesFindsWhatTheWholeScanFinds)
{
    std::mt19937 rng(20261214);
    std::vector<std::string> texts = OneLineSources(rng, 2);
    // A long line between short ones.
    for (int i = 0; i < 2; i++) {
        std::string line = RandomSource(rng, 20);
        std::replace(line.begin(), line.end(), '\n', ' ');
        texts.push_back(RandomSource(rng, 6) + line + "\n" + RandomSource(rng, 6));
    }
    const Sci_Position kPieces[] = {4, 33, 500};
    for (const std::string& text : texts) {
        Load(text);
        for (int id : SupportedIds()) {
            CFunctionScan whole(editor);
            ScanPace one;
            one.nPiece = 0;
            whole.SetPace(one);
            ASSERT_TRUE(whole.SetLanguage(id));
            ASSERT_TRUE(whole.Run());
            for (Sci_Position nPiece : kPieces) {
                CFunctionScan pieces(editor);
                ScanPace pace;
                pace.nPiece = nPiece;
                pieces.SetPace(pace);
                ASSERT_TRUE(pieces.SetLanguage(id));
                ASSERT_TRUE(pieces.Run());
                std::string why;
                ASSERT_TRUE(SameEntries(whole.GetAllEntries(), pieces.GetAllEntries(), why))
                    << "id " << id << " pieces of " << nPiece << ": " << why << "\ntext: " << text;
                ASSERT_TRUE(SameEntries(whole.GetTopLevelEntries(), pieces.GetTopLevelEntries(), why))
                    << "id " << id << " pieces of " << nPiece << ": " << why;
                EXPECT_EQ(Describe(whole.GetCommentRanges().GetRanges()), Describe(pieces.GetCommentRanges().GetRanges()))
                    << "id " << id << " pieces of " << nPiece;
            }
        }
    }
}

// One line of 300 KB whose identifiers of thousands of characters, none
// followed by a parenthesis, make the component's search of the line
// retry every one from each of its characters; then a few routines, one of
// them commented out as a whole (which C does not list): between two steps the
// scan reads at most a piece, however long the line, and it still finds
// the routines at its end.
TEST_F(ScanTest, AStepOnALongLineReadsAtMostAPiece)
{
    std::string line;
    while (line.size() < 300 * 1024)
        line += std::string(5000, 'a') + " = " + std::string(3000, 'b') + "; ";
    line += "int first(int a) { return a; } /* int not(int b) { } */ int second(void) { }";
    Load(line);
    const Sci_Position kPiece = 4096;
    Sci_Position nSinceStep = 0, nMost = 0;
    int nSteps = 0;
    ScanPace pace;
    pace.nPiece = kPiece;
    pace.step = [&] {
        nSteps++;
        nSinceStep = 0;
    };
    pace.meter = [&](Sci_Position nBytes) {
        nSinceStep += nBytes;
        nMost = std::max(nMost, nSinceStep);
    };
    CFunctionScan scan(editor);
    scan.SetPace(pace);
    ASSERT_TRUE(scan.SetLanguage(2));
    {
        qmtest::WallLimit limit("the scan of one 300 KB line in pieces", std::chrono::seconds(120));
        ASSERT_TRUE(scan.Run());
    }
    EXPECT_EQ((std::vector<std::string>{"first", "second"}), scan.GetTopLevelNames());
    EXPECT_GT(nMost, 0);
    EXPECT_LE(nMost, kPiece);
    // Each search of the header reads the whole line, a piece per step.
    EXPECT_GE(nSteps, (int)(line.size() / kPiece));
}

} // namespace
