/*
 * Each check returns the key of the first rule the entry breaks, in a fixed order, so a form shows
 * one message.
 */
#include "Classes/login/AccountCheck.h"

const char* AccountCheck::loginFault(const std::string& name, const std::string& password)
{
    // Emptiness is tested first, so an empty entry gets EMPTY_ENTRY rather than a length message.
    if (name.empty() || password.empty())
        return EMPTY_ENTRY;
    if (name.size() > MAX_BYTES)
        return BAD_NAME;
    if (password.size() > MAX_BYTES)
        return BAD_PASSWORD;
    return nullptr;
}

const char* AccountCheck::nameFault(const std::string& name)
{
    if (name.size() < MIN_BYTES || name.size() > MAX_BYTES)
        return BAD_NAME;
    // Any byte outside ASCII digits and letters fails, including spaces and every byte of a UTF-8
    // character.
    for (const char c : name) {
        const bool alnum = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!alnum)
            return BAD_NAME;
    }
    return nullptr;
}

const char* AccountCheck::passwordFault(const std::string& password, const std::string& again)
{
    if (password != again)
        return PASSWORDS_DIFFER;
    if (password.size() < MIN_BYTES || password.size() > MAX_BYTES)
        return BAD_PASSWORD;
    return nullptr;
}
