#pragma once
// The small pictures beside the set-value rows of the manual page: what kind
// of motion the row's command starts.

#include <QPixmap>

namespace ktr {

enum class MotionPictureKind { Velocity = 0, Position = 1, Homing = 2 };

inline constexpr int kMotionPictureWidth = 40;
inline constexpr int kMotionPictureHeight = 26;

// Picture 0 velocity (a speed profile rising to a constant speed), 1 position
// (a carriage travelling to a target mark), 2 homing (a move back to the
// home sensor). Any other index gives an empty pixmap.
QPixmap MotionPicture(int index);

}  // namespace ktr
