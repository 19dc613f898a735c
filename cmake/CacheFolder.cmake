# The user's cache folder of the project, as scripts/common.sh names it: FOLHAVIDA_CACHE, else
# folhavida in XDG_CACHE_HOME, else ~/.cache/folhavida. Sets FOLHAVIDA_CACHE_DIR.
if(DEFINED ENV{FOLHAVIDA_CACHE})
  set(FOLHAVIDA_CACHE_DIR $ENV{FOLHAVIDA_CACHE})
elseif(DEFINED ENV{XDG_CACHE_HOME})
  set(FOLHAVIDA_CACHE_DIR $ENV{XDG_CACHE_HOME}/folhavida)
else()
  set(FOLHAVIDA_CACHE_DIR $ENV{HOME}/.cache/folhavida)
endif()
