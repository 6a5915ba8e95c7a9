# cmake -DSITE=folder -DTEMPLATE=service_worker.js -P service_worker.cmake:
# writes SITE/service_worker.js with the site's files and a version made
# from their contents (rewritten only when that changes).
file(GLOB_RECURSE files RELATIVE ${SITE} ${SITE}/*)
list(FILTER files EXCLUDE REGEX "^service_worker\\.js$")
list(SORT files)
set(hashes "")
set(SITE_FILES "")
foreach(name ${files})
  file(SHA256 ${SITE}/${name} hash)
  string(APPEND hashes "${hash} ${name}\n")
  string(APPEND SITE_FILES "\n  '${name}',")
endforeach()
string(SHA256 SITE_VERSION "${hashes}")
string(SUBSTRING ${SITE_VERSION} 0 16 SITE_VERSION)
configure_file(${TEMPLATE} ${SITE}/service_worker.js @ONLY)
