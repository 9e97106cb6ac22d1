#pragma once
// Conversions between poses (position, skews in radians, scales) and affine matrices.

#include "engine/core/VeAffineTransform.h"

namespace ve::extension {

class VeBaseData;

class VeTransformHelp {
public:
    // Re-expresses a pose in the space of its parent's pose.
    static void transformFromParent(VeBaseData& node, const VeBaseData& parentNode);
    static void nodeToMatrix(const VeBaseData& node, VeAffineTransform& matrix);
    // Position, skews and scales of the pose from the matrix; other fields stay.
    static void matrixToNode(const VeAffineTransform& matrix, VeBaseData& node);
    // Adds (subtracts) the source's position, skews and scales to (from) the target's.
    static void nodeConcat(VeBaseData& target, const VeBaseData& source);
    static void nodeSub(VeBaseData& target, const VeBaseData& source);
};

} // namespace ve::extension
