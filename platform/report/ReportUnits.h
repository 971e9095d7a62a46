#pragma once

// Conversions to the millimetres every report position and size is given in.
// Older layouts were drawn in screen pixels at 100 % (96 per inch) and fonts
// are sized in points (72 per inch).
namespace ReportUnits {

constexpr double MillimetresPerInch = 25.4;

constexpr double MmFromPixels(double pixels) { return pixels * MillimetresPerInch / 96.0; }
constexpr double MmFromPoints(double points) { return points * MillimetresPerInch / 72.0; }
constexpr double PointsFromPixels(double pixels) { return pixels * 72.0 / 96.0; }

// Device dots for a length in millimetres at a resolution in dots per inch.
constexpr double DotsFromMm(double mm, double dotsPerInch) { return mm * dotsPerInch / MillimetresPerInch; }

} // namespace ReportUnits
