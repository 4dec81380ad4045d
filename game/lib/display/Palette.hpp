#pragma once

namespace durar {

/// Colours of the art's palette (assets/STYLE.md) that code draws with, by the palette's names.
namespace palette {
/// Open sky, and the background of menus: what shows wherever no screen draws.
inline constexpr unsigned SKY = 0x8FD3F4;
}  // namespace palette

}  // namespace durar
