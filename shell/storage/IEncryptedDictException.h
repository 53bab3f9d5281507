#pragma once

// What a key-value store does with a file it cannot read or parse: both delete the store's file.
class IEncryptedDictException {
public:
    virtual ~IEncryptedDictException() = default;
    virtual void ReadException() = 0;
    virtual void ParseException() = 0;
};
