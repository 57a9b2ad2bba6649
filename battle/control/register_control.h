#pragma once
// The battle controller's component types (the level). Called once by the composition root.
namespace ardenfall {

void RegisterControlComponents();
// The HUD's message box and the level's opponent as the AI's tournament opponent sees them.
void InstallPersonalityAnswers();

}  // namespace ardenfall
