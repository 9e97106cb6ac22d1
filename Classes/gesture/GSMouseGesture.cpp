/*
 * Turns a drawn stroke into direction codes and picks the closest registered template. Init must
 * run first, because AddMove reads the angle map it builds. StartCapture resets the stroke, and
 * Capturing keeps only points far enough from the last kept one, coding each kept step by its
 * angle. StopCapture scores every template with CostLeven, lets an optional handler replace the
 * score, and tells the listener the winner. The file also holds the catalogue that maps rune signs
 * to template strings.
 */
#include "Classes/gesture/GSMouseGesture.h"

#include <cmath>
#include <cstdlib>

namespace {
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
// A hundredth of a turn, the same step AddMove uses when it scales an angle by 100.
constexpr double kAngleStep = 0.06283185307179587;

struct CatalogueRow {
    int sign;
    const char* moves;
};
constexpr CatalogueRow kCatalogue[] = {
    {1, "0"},    {2, "02"},   {3, "06"},   {4, "052"},  {5, "050"},  {6, "036"},
    {11, "5"},   {12, "50"},  {13, "52"},  {14, "503"}, {15, "527"}, {16, "505"},
    {21, "6"},   {22, "60"},  {23, "631"}, {24, "64"},  {25, "616"}, {26, "603"},
};
}  // namespace

const char* gestureMovesForSign(int sign) {
    // A linear scan: the first row with the sign wins, and an unknown sign gives the empty string.
    for (const CatalogueRow& row : kCatalogue)
        if (row.sign == sign) return row.moves;
    return "";
}

const std::vector<int>& gestureCatalogueSigns() {
    // Filled once, on the first call.
    static const std::vector<int> signs = [] {
        std::vector<int> all;
        for (const CatalogueRow& row : kCatalogue) all.push_back(row.sign);
        return all;
    }();
    return signs;
}

void GSMouseGesture::Init(GSMatchListener* listener) {
    m_listener = listener;
    BuildAngleMap();
}

void GSMouseGesture::BuildAngleMap() {
    m_sector = kPi / 4;
    m_angleMap.clear();
    // Accumulated by repeated addition, exactly so: the rounding leaves 101 entries with
    // the last one at 7.
    for (double a = -m_sector / 2; a <= kTwoPi - m_sector / 2; a += kAngleStep)
        m_angleMap.push_back(static_cast<int>(std::floor((a + m_sector / 2) / m_sector)));
}

void GSMouseGesture::AddGesture(const std::string& name, const std::string& moves, GSMatchHandler* handler) {
    std::vector<int> codes;
    codes.reserve(moves.size());
    // A dot becomes -1, which CostLeven reads as a template for a stroke with no moves; any other
    // character is stored as its distance from the digit zero.
    for (char c : moves) codes.push_back(c == '.' ? -1 : c - '0');
    m_gestures.emplace_back(name, std::move(codes), handler);
}

void GSMouseGesture::StartCapture(int x, int y) {
    m_moves.clear();
    m_points.clear();
    // The start point itself only becomes m_last; it enters neither the points nor the bounds.
    m_bounds.minX = 2147483647;
    m_bounds.maxX = -2147483640;
    m_bounds.minY = 2147483647;
    m_bounds.maxY = -2147483640;
    m_last = GSPoint(x, y);
}

void GSMouseGesture::Capturing(int x, int y) {
    // In 64 bits, and squared only when small: far-apart points would overflow the
    // squared distance (any step longer than 12 on an axis is past the minimum anyway).
    const long long dx = static_cast<long long>(x) - m_last.x;
    const long long dy = static_cast<long long>(y) - m_last.y;
    const bool small = dx > -13 && dx < 13 && dy > -13 && dy < 13;
    // The step is measured from the last kept point, so slow drags add up until they pass the
    // threshold. A step of 8 and 8 gives 128 and is dropped; 9 and 8 gives 145 and is kept.
    if (small && dx * dx + dy * dy <= kMinStepSquared) return;
    m_points.emplace_back(x, y);
    AddMove(dx, dy);
    m_last = GSPoint(x, y);
    if (x < m_bounds.minX) m_bounds.minX = x;
    if (x > m_bounds.maxX) m_bounds.maxX = x;
    if (y < m_bounds.minY) m_bounds.minY = y;
    if (y > m_bounds.maxY) m_bounds.maxY = y;
}

void GSMouseGesture::AddMove(long long dx, long long dy) {
    // Adding half a sector centres each code on its direction. For dx 0, dy 10 the angle is π/2 +
    // π/8, giving index 31 and code 2. For dx 10, dy -10 it is -π/8, wrapped to 15π/8, giving
    // index 93 and code 7.
    double angle = std::atan2(static_cast<double>(dy), static_cast<double>(dx)) + m_sector / 2;
    if (angle < 0) angle += kTwoPi;
    int index = static_cast<int>(std::floor(angle / kTwoPi * 100));
    if (index < 0) index = 0;
    if (index >= static_cast<int>(m_angleMap.size())) index = static_cast<int>(m_angleMap.size()) - 1;
    m_moves.push_back(m_angleMap[index]);
}

void GSMouseGesture::StopCapture() { MatchGesture(); }

void GSMouseGesture::MatchGesture() {
    int bestCost = 1000000;
    std::string bestName;
    const GSRectangle rect(m_bounds.minX, m_bounds.minY, GSRectangle::wrapDiff(m_bounds.maxX, m_bounds.minX),
                           GSRectangle::wrapDiff(m_bounds.maxY, m_bounds.minY));
    GSGestureInfos candidate(GSGestureData(m_moves, m_points, m_last, rect));
    for (const GSGestureProperties& gesture : m_gestures) {
        candidate.SetPresent(gesture.GetPresent());
        int cost = CostLeven(gesture.GetMoves(), m_moves);
        // The acceptance limit applies to the raw cost only; a handler's replacement cost is
        // compared just against the best so far.
        if (cost > kAcceptCost) continue;
        if (GSMatchHandler* handler = gesture.GetMatch()) {
            candidate.SetCost(cost);
            cost = handler->Rescore(candidate);
        }
        // Strict less-than: on equal costs the template registered first wins.
        if (cost < bestCost) {
            bestCost = cost;
            bestName = gesture.GetPresent();
        }
    }
    // A template registered with an empty name can never be reported.
    if (!bestName.empty() && m_listener) m_listener->notifyMatch(bestName);
}

int GSMouseGesture::CostLeven(const std::vector<int>& t, const std::vector<int>& b) {
    if (t.empty()) return kBorderCost;  // refused at registration in practice
    const size_t n = t.size();
    const size_t m = b.size();
    // A template starting with a dot matches only a stroke that produced no moves, at cost 0.
    if (t[0] == -1) return m == 0 ? 0 : kBorderCost;
    if (m == 0) return kBorderCost;
    // Row by row over the (N + 1) × (M + 1) table; only the previous row is needed.
    m_costPrev.assign(m + 1, kBorderCost);
    m_costPrev[0] = 0;
    m_costRow.resize(m + 1);
    for (size_t i = 1; i <= n; ++i) {
        // Reset on each row because the swap below hands back the row before last.
        m_costRow[0] = kBorderCost;
        for (size_t j = 1; j <= m; ++j) {
            const int d = DifAngle(t[i - 1], b[j - 1]);
            // Every step adds the same angle difference from whichever neighbour it comes, so a
            // move repeated in either string costs its difference again. For template {0} and
            // stroke {0, 1}, cell (1,1) is 0 and cell (1,2) is 0 + 1, so the cost is 1.
            m_costRow[j] = Min(Min(m_costPrev[j] + d, m_costRow[j - 1] + d), m_costPrev[j - 1] + d);
        }
        m_costPrev.swap(m_costRow);
    }
    return m_costPrev[m];
}

int GSMouseGesture::DifAngle(int a, int b) {
    const int c = std::abs(a - b);
    // This is the circular distance on eight directions: 0 against 7 gives 1, and 1 against 5
    // gives 4.
    return c < 5 ? c : 8 - c;
}
