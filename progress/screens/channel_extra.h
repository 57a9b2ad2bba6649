#pragma once
// The channel-extra reward panel of the main menu: launching the game from the host
// platform's sidebar ("tt") pays 30 gems, a watched video 30 more. The progress is
// UserData::UserExtratype: 0 not launched from the sidebar, 1 launched, 2 first gems paid,
// 3 both paid. Claims work on "tt" only; elsewhere the panel only tells the way.
#include <cstdint>
#include <string>

#include "progress/screens/offer_panels.h"

namespace ardenfall {

class ChannelExtra : public OfferPanel {
public:
    static constexpr std::int32_t kGems = 30;
    static constexpr std::int32_t kVideoShowId = 108;

    std::string panel = "Panel/ChannelExtraPopup";
    std::string TitleText = "Panel/ChannelExtraPopup/Title";
    std::string TipText = "Panel/ChannelExtraPopup/Text";
    std::string CmdButton = "Panel/ChannelExtraPopup/Cmd";
    std::string CmdText = "Panel/ChannelExtraPopup/Cmd/Label";
    std::string VideoFlag = "Panel/ChannelExtraPopup/Cmd/VideoFlag";
    std::string QueryGo = "Panel/ChannelExtraPopup/Query";
    std::string CloseButton = "Panel/ChannelExtraPopup/Close";

    // The texts of a state; false for a state that keeps the texts as they are.
    struct StateTexts {
        std::string tip, cmd;
        bool video = false;
    };
    static bool TextsOf(std::int32_t extratype, bool onTT, StateTexts& out);

    void ShowInfo();
    void DoClaim();
    void ClosePannel();

    void start() override;
    void update() override;
    static void registerComponent();

private:
    static void ConfirmSound();
    bool wasShown_ = false;
};

}  // namespace ardenfall
