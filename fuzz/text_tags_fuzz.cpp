// Inline text tags as static texts split them ("<#color=FFFF0000#>red"): the bytes are read as
// UTF-16 text, split into text and tag pieces, and each tag into its key and value.
#include "ox3k/gui/gui_text_layout.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::u16string text(size / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    GUI::TextTagParser tags(u"=", u"<#", u"#>");
    tags.Parse(text);
    std::size_t pieceLength = 0;
    for (tags.Rewind(); !tags.AtEnd(); tags.Next()) {
        const auto& piece = tags.Current();
        pieceLength += piece.text.size();
        if (!piece.isText && tags.GetKey().size() + tags.GetValue().size() > piece.text.size())
            std::abort();  // a key and value are parts of their tag
    }
    if (pieceLength > text.size())
        std::abort();  // pieces never hold more than the text
    return 0;
}
