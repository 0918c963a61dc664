#!/usr/bin/env bash
# Nothing under src/core includes Qt, curl, SQLite or a system I/O header.
set -u
core=${1:?core folder}
bad=$(grep -r -n -E '#include *[<"](Q[A-Za-z]+|curl/|sqlite3|httplib|unistd\.h|sys/|fcntl\.h|dirent\.h|ZXing/|mpg123|sndfile|pocketsphinx|spdlog/|fstream|filesystem)' "$core")
if [ -n "$bad" ]; then
  echo "framework or I/O includes in src/core:"
  echo "$bad"
  exit 1
fi
echo "src/core is framework-free"
