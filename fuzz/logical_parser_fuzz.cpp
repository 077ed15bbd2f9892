// Fuzzes the boolean-expression parser with arbitrary text.
#include "ox3k/util/a_logical_parser.h"

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    aLogicalParser::FlagMap flags;
    aLogicalParser parser(&flags);
    const bool parsed = parser.parse(text);
    if (parsed == parser.nodes().empty())
        std::abort();
    // Names lose blanks and are split by operators, so there are never more names than bytes.
    if (flags.size() > size)
        std::abort();

    // Every input of a node is a flag's value or the result of an earlier node.
    std::set<const bool*> readable;
    for (const auto& [name, value] : flags) {
        if (name.empty() || name.find(' ') != std::string::npos)
            std::abort();
        readable.insert(&value);
    }
    for (const auto& node : parser.nodes()) {
        if (!readable.count(node->a))
            std::abort();
        if (const auto* pair = dynamic_cast<const aLogicalParser::cOpsDouble*>(node.get()); pair && !readable.count(pair->b))
            std::abort();
        readable.insert(&node->result);
    }

    // Evaluation is repeatable and follows the flags.
    for (bool value : {false, true, false}) {
        for (auto& entry : flags)
            entry.second = value;
        const bool first = parser.evaluate();
        if (parser.evaluate() != first || (!parsed && first))
            std::abort();
    }
    return 0;
}
