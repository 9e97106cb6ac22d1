#include "Classes/common/FittedText.h"

#include "Classes/core/TextCut.h"
#include "engine/ui/Label.h"

namespace {

constexpr float kSmallestScale = 0.6f;
// No one-line box shows more than this many bytes at a readable size: a longer text is cut
// before it is drawn, so a huge name never becomes a huge texture.
constexpr std::size_t kLongestDrawn = 256;
const char* const kEllipsis = "...";

} // namespace

void setFittedText(ve::ui::Label* label, const std::string& text)
{
    if (!label)
        return;
    label->setScale(1.0f);
    const float box = label->getCustomSize().width;
    if (box <= 0) {
        label->setText(text);
        return;
    }
    std::string body = text.size() > kLongestDrawn ? cutAtCharacter(text, kLongestDrawn) : text;
    bool cut = body.size() < text.size();
    label->setText(cut ? body + kEllipsis : body);
    float drawn = label->getContentSize().width;
    while (drawn * kSmallestScale > box && !body.empty()) {
        // Keep the share of the text that fits, at least one character less than now.
        const auto share = static_cast<std::size_t>(static_cast<float>(body.size()) * box / (drawn * kSmallestScale));
        const std::string shorter = cutAtCharacter(body, share < body.size() ? share : body.size() - 1);
        body = shorter.size() < body.size() ? shorter : cutAtCharacter(body, body.size() > 4 ? body.size() - 4 : 0);
        cut = true;
        label->setText(body + kEllipsis);
        drawn = label->getContentSize().width;
    }
    label->setScale(drawn > box ? box / drawn : 1.0f);
}
