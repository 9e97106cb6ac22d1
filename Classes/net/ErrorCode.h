#pragma once
// Result of message handlers, module start-up passes and dispatch. Only two codes exist;
// code compares against the constants below, never against literal integers.

class ErrorCode {
public:
    explicit ErrorCode(int code) : m_code(code) {}

    bool operator==(const ErrorCode& other) const { return m_code == other.m_code; }
    bool operator!=(const ErrorCode& other) const { return m_code != other.m_code; }

private:
    int m_code;
};

// Internal linkage on purpose: every source file that includes this header owns its pair.
static const ErrorCode EC_SUCCESS(0);
static const ErrorCode EC_FAILURE(-1);
