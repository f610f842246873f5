-- Script of the hall. The command word "greet=<who>" of the hall's
-- objects calls this function (a word that is no keyword calls the script
-- function of its lower-cased name with the value).
class_hall = class_hall or {}

function greet(who)
    print("hall: hello, " .. who)
end
