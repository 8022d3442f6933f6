#!/bin/sh
# Checks that every tracked C++ file is as clang-format writes it with the
# .clang-format at the root. Only clang-format 14 (Debian 12's) is trusted:
# other versions lay some constructs out differently. Exits 77, which the test
# suite counts as skipped, when that tool or a git checkout is not there.
#   scripts/check-format.sh        check; list the files that differ
cd "$(dirname "$0")/.." || exit 1
if ! command -v clang-format >/dev/null 2>&1 || ! git rev-parse --git-dir >/dev/null 2>&1; then
    echo "format check skipped: needs clang-format 14 and a git checkout"
    exit 77
fi
version=$(clang-format --version | sed -n 's/.*version \([0-9][0-9]*\)\..*/\1/p')
if [ "$version" != 14 ]; then
    echo "format check skipped: clang-format $version is not 14"
    exit 77
fi
bad=$(git ls-files -z '*.h' '*.cpp' | xargs -0 -P "$(nproc)" -n 40 clang-format --dry-run 2>&1 |
    sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: .*clang-format-violations.*/\1/p' | sort -u)
if [ -n "$bad" ]; then
    echo "not formatted (run 'make format'):"
    echo "$bad"
    exit 1
fi
echo "every C++ file is formatted"
