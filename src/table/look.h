#pragma once

// The named colours (0x00BBGGRR, or 0x800000nn for a desktop colour) and font families the
// windows of the game are laid out with.

#include <QString>

#include <cstdint>

namespace tindaro::look {

constexpr std::uint32_t kWhite = 0x00FFFFFF;
constexpr std::uint32_t kYellow = 0x0000FFFF;
constexpr std::uint32_t kRed = 0x000000FF;
constexpr std::uint32_t kBlue = 0x00FF0000;
constexpr std::uint32_t kNavy = 0x00800000;
constexpr std::uint32_t kDarkBlue = 0x00C00000;
constexpr std::uint32_t kBlack = 0x00000000;
constexpr std::uint32_t kWindowBackground = 0x80000005;
constexpr std::uint32_t kTitleText = 0x80000009;
constexpr std::uint32_t kButtonFace = 0x8000000F;
constexpr std::uint32_t kButtonText = 0x80000012;

inline const QString kTimes = QStringLiteral("Times New Roman");
inline const QString kComic = QStringLiteral("Comic Sans MS");
inline const QString kAlba = QStringLiteral("Alba");

} // namespace tindaro::look
