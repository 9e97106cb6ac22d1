#pragma once
// The accelerometer: one delegate slot and an update interval. This platform has no sensor, so
// no sample is ever delivered.

namespace ve {

struct VeAcceleration {
    double x = 0, y = 0, z = 0;
    double timestamp = 0;
};

class VeAccelerometerDelegate {
public:
    virtual ~VeAccelerometerDelegate() = default;
    virtual void didAccelerate(VeAcceleration* pAccelerationValue) {}
};

class VeAccelerometer {
public:
    void setDelegate(VeAccelerometerDelegate* pDelegate) { m_pDelegate = pDelegate; }
    VeAccelerometerDelegate* getDelegate() const { return m_pDelegate; }
    void setAccelerometerInterval(float interval) { m_fInterval = interval; }
    float getAccelerometerInterval() const { return m_fInterval; }

private:
    VeAccelerometerDelegate* m_pDelegate = nullptr;
    float m_fInterval = 0.0f;
};

} // namespace ve
