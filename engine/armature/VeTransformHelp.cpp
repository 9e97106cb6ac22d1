/*
 * Converts poses to affine matrices and back, and adds or subtracts poses field by field.
 * nodeToMatrix builds the linear part from the two skews and scales. matrixToNode recovers them
 * with atan2 and vector lengths, so a round trip keeps the pose when both scales are positive.
 */
#include "engine/armature/VeTransformHelp.h"

#include "engine/armature/VeDatas.h"

#include <cmath>

namespace ve::extension {

void VeTransformHelp::transformFromParent(VeBaseData& node, const VeBaseData& parentNode)
{
    VeAffineTransform self, parent;
    nodeToMatrix(node, self);
    nodeToMatrix(parentNode, parent);
    matrixToNode(VeAffineTransformConcat(self, VeAffineTransformInvert(parent)), node);
}

void VeTransformHelp::nodeToMatrix(const VeBaseData& node, VeAffineTransform& matrix)
{
    // When skewX == -skewY the pose is a plain rotation, and one sine and cosine serve all four
    // entries.
    if (node.skewX == -node.skewY) {
        const double sine = std::sin(static_cast<double>(node.skewX));
        const double cosine = std::cos(static_cast<double>(node.skewX));
        matrix.a = static_cast<float>(node.scaleX * cosine);
        matrix.b = static_cast<float>(node.scaleX * -sine);
        matrix.c = static_cast<float>(node.scaleY * sine);
        matrix.d = static_cast<float>(node.scaleY * cosine);
    } else {
        matrix.a = static_cast<float>(node.scaleX * std::cos(static_cast<double>(node.skewY)));
        matrix.b = static_cast<float>(node.scaleX * std::sin(static_cast<double>(node.skewY)));
        matrix.c = static_cast<float>(node.scaleY * std::sin(static_cast<double>(node.skewX)));
        matrix.d = static_cast<float>(node.scaleY * std::cos(static_cast<double>(node.skewX)));
    }
    matrix.tx = node.x;
    matrix.ty = node.y;
}

void VeTransformHelp::matrixToNode(const VeAffineTransform& matrix, VeBaseData& node)
{
    // The images of the unit axes, without the translation.
    const double p1x = matrix.c, p1y = matrix.d;
    const double p2x = matrix.a, p2y = matrix.b;
    // skewX is a quarter turn minus the angle of the y axis image. Scales (2,3) with zero skews
    // give c=0 and d=3, atan2(3,0) is a quarter turn, so skewX comes back as 0.
    node.skewX = -(std::atan2(static_cast<float>(p1y), static_cast<float>(p1x)) - 1.5707964f);
    node.skewY = std::atan2(static_cast<float>(p2y), static_cast<float>(p2x));
    // Scales come back as lengths and are never negative. A negative scale reappears as a half
    // turn in the skews: scaleX -1 with zero skews gives skewY of pi.
    node.scaleX = std::sqrt(matrix.a * matrix.a + matrix.b * matrix.b);
    node.scaleY = std::sqrt(matrix.c * matrix.c + matrix.d * matrix.d);
    node.x = matrix.tx;
    node.y = matrix.ty;
}

void VeTransformHelp::nodeConcat(VeBaseData& target, const VeBaseData& source)
{
    target.x += source.x;
    target.y += source.y;
    target.skewX += source.skewX;
    target.skewY += source.skewY;
    // Scales add like the other fields rather than multiply, so two poses of scale 1 give 2.
    target.scaleX += source.scaleX;
    target.scaleY += source.scaleY;
}

void VeTransformHelp::nodeSub(VeBaseData& target, const VeBaseData& source)
{
    target.x -= source.x;
    target.y -= source.y;
    target.skewX -= source.skewX;
    target.skewY -= source.skewY;
    target.scaleX -= source.scaleX;
    target.scaleY -= source.scaleY;
}

} // namespace ve::extension
