#pragma once
// The rules for what the login and account forms may hand on: the login module takes at most 14
// bytes for a name or a password, and an account name is ASCII letters and digits. Each check
// gives the text key of the message refusing the entry, or null when the entry may go on.
#include <string>

class AccountCheck {
public:
    static constexpr size_t MAX_BYTES = 14;
    static constexpr size_t MIN_BYTES = 6;

    static constexpr const char* EMPTY_ENTRY = "yong_hu_ming_huo_mi_ma_cuo_wu";
    static constexpr const char* BAD_NAME = "yong_hu_ming_bi_xu_wei";
    static constexpr const char* BAD_PASSWORD = "mi_ma_bi_xu_wei";
    static constexpr const char* PASSWORDS_DIFFER = "liang_ci_shu_ru_de_mi_ma_bu_yi_zhi";

    // A named login: both filled (blanks count), neither longer than the module takes.
    static const char* loginFault(const std::string& name, const std::string& password);
    // A new account's name: 6 to 14 bytes, each an ASCII letter or digit.
    static const char* nameFault(const std::string& name);
    // A new account's password: typed twice alike (tested first), 6 to 14 bytes.
    static const char* passwordFault(const std::string& password, const std::string& again);
};
