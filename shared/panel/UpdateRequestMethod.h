#pragma once

// How the update check sends its request: a GET, or (the 32-bit Drosk build) a POST
// with an empty body. The rest of the check is the same either way.
enum class UpdateRequestMethod
{
    get,
    postEmptyBody
};
