#pragma once
// Stroke recogniser: a stroke becomes a string of eight direction codes (0 right, counted
// counter-clockwise in 45-degree steps to 7 down-right), which is aligned against each
// registered template by a dynamic-programming cost; the best template with a cost of 20
// or less is reported to the listener. Coordinates are integers with y pointing up.
#include <string>
#include <vector>

struct GSPoint {
    GSPoint() = default;
    GSPoint(int px, int py) : x(px), y(py) {}
    int x = 0;
    int y = 0;
};

struct GSRectangle {
    // Sums wrap like 32-bit hardware: the rectangle of a stroke without moves is built from
    // the bounds' start sentinels.
    GSRectangle(int x, int y, int width, int height) : top(wrap(y, height)), left(x), right(wrap(x, width)), bottom(y) {}
    static int wrap(int a, int b) { return static_cast<int>(static_cast<unsigned>(a) + static_cast<unsigned>(b)); }
    static int wrapDiff(int a, int b) { return static_cast<int>(static_cast<unsigned>(a) - static_cast<unsigned>(b)); }
    int top;
    int left;
    int right;
    int bottom;
};

struct GSGenericRect {
    GSGenericRect() = default;
    GSGenericRect(int minX, int maxX, int minY, int maxY) : maxX(maxX), maxY(maxY), minX(minX), minY(minY) {}
    int maxX = 0;
    int maxY = 0;
    int minX = 0;
    int minY = 0;
};

struct GSGestureData {
    GSGestureData(std::vector<int> moves, std::vector<GSPoint> points, GSPoint last, GSRectangle rect)
        : last(last), moves(std::move(moves)), points(std::move(points)), rect(rect) {}
    GSPoint last;
    std::vector<int> moves;
    std::vector<GSPoint> points;
    GSRectangle rect;
};

class GSGestureInfos {
public:
    explicit GSGestureInfos(GSGestureData data) : m_data(std::move(data)) {}
    void SetPresent(std::string present) { m_present = std::move(present); }
    void SetCost(int cost) { m_cost = cost; }
    int GetCost() const { return m_cost; }
    const std::string& GetPresent() const { return m_present; }
    const GSGestureData& GetData() const { return m_data; }

private:
    int m_cost = 0;
    GSGestureData m_data;
    std::string m_present;
};

// Optional per-template hook that replaces a candidate's cost.
class GSMatchHandler {
public:
    virtual int Rescore(GSGestureInfos infos) = 0;

protected:
    ~GSMatchHandler() = default;
};

class GSMatchListener {
public:
    virtual void notifyMatch(std::string name) = 0;

protected:
    ~GSMatchListener() = default;
};

class GSGestureProperties {
public:
    GSGestureProperties(std::string name, std::vector<int> moves, GSMatchHandler* handler)
        : m_handler(handler), m_moves(std::move(moves)), m_present(std::move(name)) {}
    std::vector<int>& GetMoves() { return m_moves; }
    const std::vector<int>& GetMoves() const { return m_moves; }
    std::string GetPresent() const { return m_present; }
    GSMatchHandler* GetMatch() const { return m_handler; }

private:
    GSMatchHandler* m_handler;
    std::vector<int> m_moves;
    std::string m_present;
};

class GSMouseGesture {
public:
    static constexpr int kMinStepSquared = 128;
    static constexpr int kAcceptCost = 20;
    static constexpr int kBorderCost = 100000;

    void Init(GSMatchListener* listener);
    void AddGesture(const std::string& name, const std::string& moves, GSMatchHandler* handler);

    void StartCapture(int x, int y);
    void Capturing(int x, int y);
    void StopCapture();
    void MatchGesture();

    int CostLeven(const std::vector<int>& templateMoves, const std::vector<int>& capturedMoves);
    static int DifAngle(int a, int b);
    static int Min(int a, int b) { return a < b ? a : b; }

    const std::vector<int>& GetAngleMap() const { return m_angleMap; }
    const std::vector<int>& GetMoves() const { return m_moves; }

private:
    void BuildAngleMap();
    void AddMove(long long dx, long long dy);

    std::vector<int> m_angleMap;
    std::vector<GSGestureProperties> m_gestures;
    GSPoint m_last;
    std::vector<int> m_moves;
    std::vector<GSPoint> m_points;
    GSGenericRect m_bounds;
    double m_sector = 0.0;
    GSMatchListener* m_listener = nullptr;
    // Reused rows of the cost table: matching allocates nothing once warmed up.
    std::vector<int> m_costPrev;
    std::vector<int> m_costRow;
};

// The gesture catalogue: rune SIGN → template move string ("" when the sign has none).
const char* gestureMovesForSign(int sign);
// Every sign of the catalogue, in table order.
const std::vector<int>& gestureCatalogueSigns();
