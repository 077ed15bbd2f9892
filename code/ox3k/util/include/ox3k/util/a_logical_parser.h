// aLogicalParser: boolean expressions over named flags, such as a puzzle room's condition read
// from its configuration. An expression is parsed once into a short list of operation nodes and
// can then be evaluated any number of times against the current values of the flags.
//
// The language: flag names, "!" (not, prefix), "&" (and), "|" (or) and parentheses. "!" binds
// tighter than "&" and "|"; "&" and "|" share one priority and group from the left, so
// "a | b & c" means "(a | b) & c". A name is any run of other characters; blanks in and around it
// are dropped ("door open" names the flag "dooropen"), tabs and everything else belong to it.
//
// The flags live in a map that belongs to the caller; the parsed nodes point into it, so setting
// a flag changes the next evaluation without parsing again. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class aLogicalParser {
public:
    // The caller's flags: name (exact bytes) to value.
    using FlagMap = std::map<std::string, bool>;

    // An operation node: reads one or two bools and computes its result.
    class cOps {
    public:
        virtual ~cOps() = default;
        virtual void evaluate() = 0;

        bool result = false;
        const bool* a = nullptr;
    };
    // A node with a second input.
    class cOpsDouble : public cOps {
    public:
        const bool* b = nullptr;
    };
    // result = a
    class cOpParam : public cOps {
    public:
        void evaluate() override { result = *a; }
    };
    // result = !a
    class cOpNot : public cOps {
    public:
        void evaluate() override { result = !*a; }
    };
    // result = a && b
    class cOpAnd : public cOpsDouble {
    public:
        void evaluate() override { result = *a && *b; }
    };
    // result = a || b
    class cOpOr : public cOpsDouble {
    public:
        void evaluate() override { result = *a || *b; }
    };

    // The map must not be null, and must stay alive and in place for as long as the parser is
    // evaluated. It is never cleared by the parser.
    explicit aLogicalParser(FlagMap* flags);
    ~aLogicalParser();
    aLogicalParser(const aLogicalParser&) = delete;
    aLogicalParser& operator=(const aLogicalParser&) = delete;

    // Replaces the parsed expression. Every flag name the expression uses that is missing from
    // the map is added to it as false. True when the expression produced at least one node.
    // An empty text, or one of only blanks and parentheses, gives no nodes. A malformed
    // expression (an operator without its operands, such as "a &", "& a", "!!a" or "a & )")
    // gives false and no nodes. Unmatched parentheses are tolerated: a ")" without a "(" is
    // ignored, and a "(" still open at the end is closed there. Nesting depth is limited only
    // by memory: the parser keeps its stacks on the heap.
    bool parse(std::string_view text);
    // Runs every node in order and returns the last one's result; false when nothing is parsed.
    bool evaluate();
    // Deletes the parsed expression.
    void clear();

    // The nodes in evaluation order (post-order: the last one is the whole expression).
    const std::vector<std::unique_ptr<cOps>>& nodes() const { return m_nodes; }

    // Operator priority: 3 for '!', 2 for '&' and '|', 1 for '(' and ')', 0 for name characters.
    static int getPriority(char c);

private:
    // An operand stack entry: a flag name not yet looked up, or a node's result.
    struct Operand {
        std::string name;
        const bool* value = nullptr;
    };

    const bool* popOperand(std::vector<Operand>& operands);
    bool applyOperator(std::vector<char>& operators, std::vector<Operand>& operands);

    FlagMap* m_flags;
    std::vector<std::unique_ptr<cOps>> m_nodes;
};
