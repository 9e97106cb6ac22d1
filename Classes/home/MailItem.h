#pragma once
// One row of the mailbox ("gameui/nailItem_2.json"): sender, date and subject of a mail, with a
// read or an unread mark. The row knows its mail's id.
#include "engine/ui/Layout.h"

#include <cstdint>
#include <string>

namespace ve::ui {
class ImageView;
class Label;
} // namespace ve::ui

class MailItem : public ve::ui::Layout {
public:
    static constexpr const char* LAYOUT_FILE = "gameui/nailItem_2.json";
    static constexpr int LOOK_READ = 0;
    static constexpr int LOOK_UNREAD = 1;

    static MailItem* create();
    bool init() override;

    void setSender(const std::string& text);
    void setDate(const std::string& text);
    void setSubject(const std::string& text);
    // LOOK_UNREAD or LOOK_READ; any other value leaves the look as it is.
    void setUnread(int unread);
    void setMailId(int64_t id) { m_nMailId = id; }
    int64_t getMailId() const { return m_nMailId; }
    // The row's touch target.
    ve::ui::ImageView* getBackground() const { return m_pBackground; }
    bool isUnreadLook() const;

private:
    ve::ui::ImageView* m_pBackground = nullptr;
    ve::ui::Label* m_pSenderLabel = nullptr;
    ve::ui::Label* m_pDateLabel = nullptr;
    ve::ui::Label* m_pSubjectLabel = nullptr;
    ve::ui::ImageView* m_pReadImage = nullptr;
    ve::ui::ImageView* m_pUnreadImage = nullptr;
    int64_t m_nMailId = -1;
};
