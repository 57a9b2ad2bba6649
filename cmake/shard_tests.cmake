# Included by ctest before it runs anything (see ardenfall_test): lists the cases of one test
# executable and registers them as a few shards, each one process that runs a share of the cases,
# plus one test of its own for each case that needs a fresh process or runs long. Starting the
# game for every case cost more than most cases; a shard pays it once.
#
# Set by the caller: _exe, _name, _per_shard, _alone (gtest patterns), _filter (gtest filter, may be
# empty), _labels, _env, _workdir, _shard_timeout, _case_timeout, _xml_dir, _tests_file.

function(_ardenfall_glob_regex pattern out)
  string(REGEX REPLACE "([][.+^$(){}|\\\\])" "\\\\\\1" rx "${pattern}")
  string(REPLACE "*" ".*" rx "${rx}")
  string(REPLACE "?" "." rx "${rx}")
  set(${out} "^${rx}$" PARENT_SCOPE)
endfunction()

function(_ardenfall_write_shards)
  set(list_args --gtest_list_tests)
  if(_filter)
    list(APPEND list_args "--gtest_filter=${_filter}")
  endif()
  execute_process(COMMAND "${_exe}" ${list_args}
    WORKING_DIRECTORY "${_workdir}"
    TIMEOUT 120
    OUTPUT_VARIABLE listing ERROR_VARIABLE listing_err RESULT_VARIABLE rc)
  set(script "")
  if(NOT rc EQUAL 0)
    # The listing failed: one test that runs it again, so ctest shows why.
    string(APPEND script "add_test([==[${_name}/listing]==] [==[${_exe}]==] --gtest_list_tests)\n"
      "set_tests_properties([==[${_name}/listing]==] PROPERTIES WORKING_DIRECTORY [==[${_workdir}]==] LABELS [==[${_labels}]==])\n")
    file(WRITE "${_tests_file}" "${script}")
    return()
  endif()

  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(cases "")
  set(suite "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "  #.*$" "" line "${line}")
    if(line MATCHES "^  ([^ ]+)")
      set(case "${suite}${CMAKE_MATCH_1}")
      if(NOT case MATCHES "(^|[./])DISABLED_")
        list(APPEND cases "${case}")
      endif()
    elseif(line MATCHES "^([^ ]+[.])$")
      set(suite "${CMAKE_MATCH_1}")
    endif()
  endforeach()

  set(alone_rx "")
  foreach(pattern IN LISTS _alone)
    _ardenfall_glob_regex("${pattern}" rx)
    list(APPEND alone_rx "${rx}")
  endforeach()
  set(shared "")
  set(alone "")
  foreach(case IN LISTS cases)
    set(is_alone FALSE)
    foreach(rx IN LISTS alone_rx)
      if(case MATCHES "${rx}")
        set(is_alone TRUE)
      endif()
    endforeach()
    if(is_alone)
      list(APPEND alone "${case}")
    else()
      list(APPEND shared "${case}")
    endif()
  endforeach()

  # The properties every test of this executable shares.
  macro(_props test cost timeout)
    string(APPEND script "set_tests_properties([==[${test}]==] PROPERTIES"
      " WORKING_DIRECTORY [==[${_workdir}]==] LABELS [==[${_labels}]==] ENVIRONMENT [==[${_env}]==]"
      " TIMEOUT ${timeout} COST ${cost})\n")
  endmacro()

  list(LENGTH shared count)
  if(count GREATER 0)
    math(EXPR shards "(${count} + ${_per_shard} - 1) / ${_per_shard}")
    # Round robin, so the slow cases of one suite spread over the shards.
    math(EXPR last "${shards} - 1")
    foreach(s RANGE ${last})
      set(filter_${s} "")
    endforeach()
    set(i 0)
    foreach(case IN LISTS shared)
      math(EXPR s "${i} % ${shards}")
      string(APPEND filter_${s} ":${case}")
      math(EXPR i "${i} + 1")
    endforeach()
    string(LENGTH "${shards}" width)
    foreach(s RANGE ${last})
      math(EXPR n "${s} + 1")
      string(LENGTH "${n}" w)
      while(w LESS width)
        string(PREPEND n "0")
        string(LENGTH "${n}" w)
      endwhile()
      set(test "${_name}/shard-${n}-of-${shards}")
      string(SUBSTRING "${filter_${s}}" 1 -1 filter)
      string(REGEX REPLACE ":" ";" in_shard "${filter}")
      list(LENGTH in_shard cost)
      string(APPEND script "add_test([==[${test}]==] [==[${_exe}]==] [==[--gtest_filter=${filter}]==]"
        " [==[--gtest_output=xml:${_xml_dir}/${_name}.shard-${n}.xml]==])\n")
      _props("${test}" ${cost} ${_shard_timeout})
    endforeach()
  endif()

  set(k 0)
  foreach(case IN LISTS alone)
    math(EXPR k "${k} + 1")
    set(test "${_name}/${case}")
    string(REGEX REPLACE "[^A-Za-z0-9_.-]" "_" file "${case}")
    string(APPEND script "add_test([==[${test}]==] [==[${_exe}]==] [==[--gtest_filter=${case}]==]"
      " [==[--gtest_output=xml:${_xml_dir}/${_name}.alone-${file}.xml]==])\n")
    # Alone cases are the slow ones or those that need a fresh process: start them first.
    _props("${test}" 1000 ${_case_timeout})
    # An online case runs a relay and two to four game processes: it takes cores for them, so
    # that many of them side by side do not slow each other past their time-outs.
    if(case MATCHES "Online")
      string(APPEND script "set_tests_properties([==[${test}]==] PROPERTIES PROCESSORS 3)\n")
    endif()
  endforeach()

  file(WRITE "${_tests_file}" "${script}")
endfunction()

_ardenfall_write_shards()
