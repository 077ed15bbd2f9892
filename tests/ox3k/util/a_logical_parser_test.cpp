/*
 * Checks a parser of boolean expressions over named flags. Parsing builds a list of nodes whose
 * operands point either at entries of the caller's flag map or at the results of earlier nodes.
 * Evaluation reads through those pointers, so a changed flag shows in the next result without
 * another parse. The map therefore has to outlive the parser's use of it, and its entries must
 * stay at their addresses while names are added. A failed parse or a clear leaves no nodes, and
 * evaluation then gives false.
 */
#include "ox3k/util/a_logical_parser.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>

namespace {

// The dynamic type of a node (through a reference: typeid of a dereferenced smart pointer is an
// expression with a call in it).
const std::type_info& nodeType(const std::unique_ptr<aLogicalParser::cOps>& node)
{
    const aLogicalParser::cOps& object = *node;
    return typeid(object);
}

using Flags = aLogicalParser::FlagMap;
using Truth = std::function<bool(bool, bool, bool)>;

// Parses the expression and checks it against the truth function for all eight values of a, b, c.
void expectTruthTable(const std::string& expression, const Truth& truth)
{
    // Declared before the parser, so it is destroyed after it.
    Flags flags;
    aLogicalParser parser(&flags);
    // A failed ASSERT_ leaves only this helper; the caller's loop goes on with the next
    // expression.
    ASSERT_TRUE(parser.parse(expression)) << expression;
    for (int bits = 0; bits < 8; ++bits) {
        // Bit 0 is a, bit 1 is b and bit 2 is c: 5 means a and c are set and b is not.
        const bool a = bits & 1, b = bits & 2, c = bits & 4;
        // Names the expression does not use are inserted here, after the parse, so the parser's
        // pointers have to survive growth of the map.
        flags["a"] = a;
        flags["b"] = b;
        flags["c"] = c;
        EXPECT_EQ(parser.evaluate(), truth(a, b, c)) << expression << " with a=" << a << " b=" << b << " c=" << c;
    }
}

TEST(LogicalParser, SingleNameFollowsItsFlagWithoutParsingAgain)
{
    Flags flags{{"a", false}};
    aLogicalParser parser(&flags);
    ASSERT_TRUE(parser.parse("a"));
    EXPECT_FALSE(parser.evaluate());
    flags["a"] = true;
    EXPECT_TRUE(parser.evaluate());
    // An expression of one bare name has no operator to hold it, so it gets a node of its own
    // kind.
    ASSERT_EQ(parser.nodes().size(), 1u);
    EXPECT_EQ(nodeType(parser.nodes()[0]), typeid(aLogicalParser::cOpParam));
}

TEST(LogicalParser, PrecedenceAndGrouping)
{
    // Grouping from the left shows in "a | b & c": with a true and c false it gives false, where a
    // stronger "&" would give true.
    const struct {
        const char* expression;
        Truth truth;
    } cases[] = {
        {"a", [](bool a, bool, bool) { return a; }},
        {"((a))", [](bool a, bool, bool) { return a; }},
        {"!a & b", [](bool a, bool b, bool) { return !a && b; }},
        {"a & !b | c", [](bool a, bool b, bool c) { return (a && !b) || c; }},
        {"!(a | b)", [](bool a, bool b, bool) { return !(a || b); }},
        // "&" and "|" share one priority and group from the left.
        {"a | b & c", [](bool a, bool b, bool c) { return (a || b) && c; }},
        {"a & b | c", [](bool a, bool b, bool c) { return (a && b) || c; }},
        {"a | (b & c)", [](bool a, bool b, bool c) { return a || (b && c); }},
        {"!a | !b & c", [](bool a, bool b, bool c) { return (!a || !b) && c; }},
        {"!(a & b) | c", [](bool a, bool b, bool c) { return !(a && b) || c; }},
        {"!(!a)", [](bool a, bool, bool) { return a; }},
        {"  a  &  b  ", [](bool a, bool b, bool) { return a && b; }},
        {"a&b&c", [](bool a, bool b, bool c) { return a && b && c; }},
        // Unbalanced parentheses: a stray ")" closes nothing, an open "(" closes at the end.
        {"a)", [](bool a, bool, bool) { return a; }},
        {"(a", [](bool a, bool, bool) { return a; }},
        {"(a & b", [](bool a, bool b, bool) { return a && b; }},
        {"((a | b)", [](bool a, bool b, bool) { return a || b; }},
        {"a & b) | c", [](bool a, bool b, bool c) { return (a && b) || c; }},
    };
    for (const auto& c : cases)
        expectTruthTable(c.expression, c.truth);
}

TEST(LogicalParser, NodesAreInPostOrder)
{
    Flags flags;
    aLogicalParser parser(&flags);
    ASSERT_TRUE(parser.parse("a & !b | c"));
    const auto& nodes = parser.nodes();
    // The order lets one forward pass evaluate the list: !b first, then a with that result, then
    // the "|" with c. Names used as operands add no nodes here.
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodeType(nodes[0]), typeid(aLogicalParser::cOpNot));
    EXPECT_EQ(nodeType(nodes[1]), typeid(aLogicalParser::cOpAnd));
    EXPECT_EQ(nodeType(nodes[2]), typeid(aLogicalParser::cOpOr));
    EXPECT_EQ(nodes[0]->a, &flags["b"]);
    const auto& andNode = static_cast<const aLogicalParser::cOpAnd&>(*nodes[1]);
    EXPECT_EQ(andNode.a, &flags["a"]);
    // An operand that is itself an operation is the address of the earlier node's result, so nodes
    // must not move once they are linked.
    EXPECT_EQ(andNode.b, &nodes[0]->result);
    const auto& orNode = static_cast<const aLogicalParser::cOpOr&>(*nodes[2]);
    EXPECT_EQ(orNode.a, &nodes[1]->result);
    EXPECT_EQ(orNode.b, &flags["c"]);
}

TEST(LogicalParser, NamesDropBlanksOnlyAndMissingFlagsAreAddedAsFalse)
{
    Flags flags{{"dooropen", true}, {"Key", true}};
    aLogicalParser parser(&flags);
    // The blank inside "door open" is dropped, which makes it the existing flag "dooropen"; that
    // entry keeps its value of true.
    ASSERT_TRUE(parser.parse("door open & x\ty & key"));
    // "key" is not "Key", and the tab stays inside its name.
    EXPECT_EQ(flags, (Flags{{"dooropen", true}, {"Key", true}, {"key", false}, {"x\ty", false}}));
    // False because the two flags the parse added start as false; both have to be set before the
    // result changes.
    EXPECT_FALSE(parser.evaluate());
    flags["x\ty"] = true;
    flags["key"] = true;
    EXPECT_TRUE(parser.evaluate());

    Flags empty;
    aLogicalParser other(&empty);
    ASSERT_TRUE(other.parse("x & y"));
    EXPECT_EQ(empty, (Flags{{"x", false}, {"y", false}}));
}

TEST(LogicalParser, EmptyAndMalformedExpressionsGiveNoNodes)
{
    // The second row lacks an operand or an operator somewhere. "!!a" belongs there too, as a
    // second negation needs parentheses: "!(!a)" parses.
    const char* cases[] = {
        "", "   ", "()", "(( ))", ")(", // nothing to evaluate
        "a &", "& a", "!!a", "a & )", "(a &", "a | | b", "!", "&", "a & b |", "(a & ) b", "!(!)",
    };
    // Both flags are true so that a false result can only come from the parse having failed.
    Flags flags{{"a", true}, {"b", true}};
    aLogicalParser parser(&flags);
    for (const char* expression : cases) {
        // Gives the parser a valid expression first; if the failed parse left its node behind,
        // evaluate() would return true.
        ASSERT_TRUE(parser.parse("a"));
        EXPECT_FALSE(parser.parse(expression)) << expression;
        EXPECT_TRUE(parser.nodes().empty()) << expression;
        EXPECT_FALSE(parser.evaluate()) << expression;
    }
}

TEST(LogicalParser, DeepNestingNeedsNoCallStack)
{
    // Deep enough that one call per nesting level could exhaust the stack. It must stay even for
    // the negation check below.
    constexpr std::size_t depth = 100000;
    Flags flags;
    aLogicalParser parser(&flags);

    EXPECT_FALSE(parser.parse(std::string(depth, '(')));
    EXPECT_FALSE(parser.parse(std::string(depth, '!') + "a"));

    ASSERT_TRUE(parser.parse(std::string(depth, '(') + "a" + std::string(depth, ')')));
    EXPECT_FALSE(parser.evaluate());
    flags["a"] = true;
    EXPECT_TRUE(parser.evaluate());

    // An even number of nested negations is the flag itself.
    std::string negations;
    for (std::size_t i = 0; i < depth; ++i)
        negations += "!(";
    ASSERT_TRUE(parser.parse(negations + "a" + std::string(depth, ')')));
    // One node for each negation; the parentheses and the name add none.
    EXPECT_EQ(parser.nodes().size(), depth);
    EXPECT_TRUE(parser.evaluate());
    flags["a"] = false;
    EXPECT_FALSE(parser.evaluate());

    std::string chain = "a";
    for (std::size_t i = 0; i < depth; ++i)
        chain += "|b";
    // Groups from the left into a chain in which each "|" takes the result of the one before, so
    // the value of b has to travel through 100000 nodes. The flag a is still false from the step
    // above.
    ASSERT_TRUE(parser.parse(chain));
    EXPECT_FALSE(parser.evaluate());
    flags["b"] = true;
    EXPECT_TRUE(parser.evaluate());
}

TEST(LogicalParser, ClearAndDestructionLeaveTheFlags)
{
    Flags flags;
    {
        aLogicalParser parser(&flags);
        ASSERT_TRUE(parser.parse("a | b"));
        flags["b"] = true;
        EXPECT_TRUE(parser.evaluate());
        parser.clear();
        EXPECT_TRUE(parser.nodes().empty());
        // The flag b is still true, so false here means that the nodes are gone.
        EXPECT_FALSE(parser.evaluate());
        // A new parse replaces the old expression entirely.
        ASSERT_TRUE(parser.parse("a"));
        EXPECT_EQ(parser.nodes().size(), 1u);
        // With b true, anything left of "a | b" would make this true.
        EXPECT_FALSE(parser.evaluate());
    }
    // Checked after the parser is destroyed: the entries its parse added stay in the map, with the
    // values last set.
    EXPECT_EQ(flags, (Flags{{"a", false}, {"b", true}}));
}

} // namespace
