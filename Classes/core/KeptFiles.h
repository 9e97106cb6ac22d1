#pragma once
// The files the program and its stand-in keep in the writable directory, named in this one
// place: every writer of one takes its name from here, and the resource update refuses any
// download onto one of them. Writers add their own endings to these names (NAME.tmp while a
// file is written, velm.log.1 for the older log lines, standin.state.lock while a stand-in
// holds its world, save.xml.bad and receipts.xml.bad.N for a damaged store set aside), so a
// name that begins with a kept one counts as kept too.
#include <string_view>

struct KeptFiles {
    static constexpr const char* SAVE = "save.xml";
    static constexpr const char* INSTALL_KEY = "save.key";
    static constexpr const char* RECEIPTS = "receipts.xml";
    // The store product of each kept receipt, under the receipt's key, for the player's notice.
    static constexpr const char* RECEIPT_PRODUCTS = "receiptproducts.xml";
    // Receipts no request can carry, kept aside by the purchase flow: never sent, never dropped.
    // A kept name by its beginning.
    static constexpr const char* REFUSED_RECEIPTS = "receipts.xml.refused";
    // The local store's payments charged and not yet finished (Store.h).
    static constexpr const char* PAYMENT_QUEUE = "paymentqueue.xml";
    static constexpr const char* MANIFEST = "res_crc.txt";
    static constexpr const char* LOG = "velm.log";
    // run.sh keeps the stand-in's world here, beside the client's files.
    static constexpr const char* STANDIN_STATE = "standin.state";
    static constexpr const char* ALL[] = {SAVE,          INSTALL_KEY, RECEIPTS, RECEIPT_PRODUCTS,
                                          PAYMENT_QUEUE, MANIFEST,    LOG,      STANDIN_STATE};

    // True for a kept name or a name that begins with one, compared byte for byte.
    static bool isKept(std::string_view name)
    {
        for (std::string_view kept : ALL) {
            if (name.substr(0, kept.size()) == kept)
                return true;
        }
        return false;
    }
};
