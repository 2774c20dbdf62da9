// Tag names the game looks objects up by.
#pragma once

namespace Tags {
inline constexpr const char* UICamera = "UICamera";  // the HUD
inline constexpr const char* LevelManager = "LevelManager";
inline constexpr const char* CoinsManager = "CoinsManager";
inline constexpr const char* FeedbackManager = "FeedbackManager";
inline constexpr const char* EconomyManager = "EconomyManager";
inline constexpr const char* SFXManager = "SFXManager";
inline constexpr const char* WorldCanvas = "WorldCanvas";  // parent of floating texts
inline constexpr const char* MergeGrid = "MergeGrid";
inline constexpr const char* WallButton = "WallButton";
inline constexpr const char* EnemySpawner = "EnemySpawner";
inline constexpr const char* WeaponSpeedUp = "WeaponSpeedUp";
inline constexpr const char* UIBall = "UIBall";  // every element on the board
}  // namespace Tags
