/*
 * Registers the social screens' components by forwarding to the invite components' registration.
 */
#include "social/register_social.h"

#include "social/invite_reward.h"

namespace ardenfall {

void RegisterSocialComponents() { RegisterInviteComponents(); }

}  // namespace ardenfall
