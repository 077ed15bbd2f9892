#include "ox3k/util/a_logical_parser.h"

aLogicalParser::aLogicalParser(FlagMap* flags)
    : m_flags(flags)
{
}

aLogicalParser::~aLogicalParser() = default;

void aLogicalParser::clear() { m_nodes.clear(); }

int aLogicalParser::getPriority(char c)
{
    switch (c) {
    case '!':
        return 3;
    case '&':
    case '|':
        return 2;
    case '(':
    case ')':
        return 1;
    default:
        return 0;
    }
}

bool aLogicalParser::evaluate()
{
    if (m_nodes.empty())
        return false;
    for (const auto& node : m_nodes)
        node->evaluate();
    return m_nodes.back()->result;
}

const bool* aLogicalParser::popOperand(std::vector<Operand>& operands)
{
    if (operands.empty())
        return nullptr;
    Operand top = std::move(operands.back());
    operands.pop_back();
    if (top.value)
        return top.value;
    // Map entries never move, so the node can keep pointing at the flag's value.
    return &(*m_flags)[top.name];
}

bool aLogicalParser::applyOperator(std::vector<char>& operators, std::vector<Operand>& operands)
{
    const char op = operators.back();
    operators.pop_back();
    const bool* right = popOperand(operands);
    if (!right)
        return false;
    std::unique_ptr<cOps> node;
    if (op == '!') {
        node = std::make_unique<cOpNot>();
        node->a = right;
    } else {
        const bool* left = popOperand(operands);
        if (!left)
            return false;
        std::unique_ptr<cOpsDouble> pair;
        if (op == '&')
            pair = std::make_unique<cOpAnd>();
        else
            pair = std::make_unique<cOpOr>();
        pair->a = left;
        pair->b = right;
        node = std::move(pair);
    }
    operands.push_back(Operand{{}, &node->result});
    m_nodes.push_back(std::move(node));
    return true;
}

bool aLogicalParser::parse(std::string_view text)
{
    clear();
    // Both stacks live on the heap, so deeply nested input costs memory, never the call stack.
    std::vector<char> operators;
    std::vector<Operand> operands;
    const auto malformed = [this] {
        clear();
        return false;
    };

    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '(') {
            operators.push_back(c);
            ++i;
        } else if (c == ')') {
            while (!operators.empty() && operators.back() != '(') {
                if (!applyOperator(operators, operands))
                    return malformed();
            }
            // A ")" with no "(" left below it closes nothing.
            if (!operators.empty())
                operators.pop_back();
            ++i;
        } else if (const int priority = getPriority(c); priority == 0) {
            std::string name;
            while (i < text.size() && getPriority(text[i]) == 0) {
                if (text[i] != ' ')
                    name.push_back(text[i]);
                ++i;
            }
            if (!name.empty())
                operands.push_back(Operand{std::move(name), nullptr});
        } else {
            while (!operators.empty() && getPriority(operators.back()) >= priority) {
                if (!applyOperator(operators, operands))
                    return malformed();
            }
            operators.push_back(c);
            ++i;
        }
    }

    while (!operators.empty()) {
        // A "(" never closed is closed at the end of the text.
        if (operators.back() == '(') {
            operators.pop_back();
            continue;
        }
        if (!applyOperator(operators, operands))
            return malformed();
    }

    // A lone name (the expression "a" or "(a)") still needs a node to read it. Results of nodes
    // left on the stack are already in the list.
    for (const Operand& operand : operands) {
        if (!operand.value) {
            auto param = std::make_unique<cOpParam>();
            param->a = &(*m_flags)[operand.name];
            m_nodes.push_back(std::move(param));
            break;
        }
    }
    return !m_nodes.empty();
}
